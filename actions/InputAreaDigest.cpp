#include "actions/InputAreaDigest.h"

#include "actions/SelectedDigestKind.h"
#include "compute/DigestEngine.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "seam/WindowSystem.h"

#include <string>

namespace {

// The text of InputArea as read at the end of the previous InputArea event. UI thread only.
std::string LastSeenInput;

} // namespace

void OnInputAreaEvent() {
    // Digested as the control gives it, nothing trimmed or converted.
    const std::string input = GetControlText(InputArea);

    const bool worthDigesting = !input.empty() && input != LastSeenInput && input != InputHint;

    // The kind is the one selected now, not when the text was typed.
    if (worthDigesting) {
        const std::optional<DigestKind> kind = SelectedDigestKind();
        if (kind)
            SetControlText(HashField, DigestOfBytes(*kind, input));
    }

    // Read again: a worker may have written InputArea meanwhile, and that text counts as seen.
    LastSeenInput = GetControlText(InputArea);
}

void ForgetLastSeenInput() {
    LastSeenInput.clear();
}

#include "actions/InputAreaDigest.h"

#include "actions/RequestOrder.h"
#include "actions/SelectedDigestKind.h"
#include "compute/DigestEngine.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "seam/WindowSystem.h"

#include <mutex>
#include <string>

namespace {

// The text of InputArea as read at the end of the previous InputArea event. UI thread only.
std::string LastSeenInput;

// The box's text as it stood once a worker had described its file there: the program's own words,
// whose digest nobody wants. Written in a worker's UI step, which the sim runs on the worker.
struct Description {
    std::mutex lock;
    std::string text;
};

Description& FileDescription() {
    // Never destroyed: a worker may still describe a file while the process ends.
    static auto* const description = new Description;
    return *description;
}

bool IsFileDescription(const std::string& input) {
    Description& description = FileDescription();
    const std::lock_guard guard(description.lock);
    return !description.text.empty() && input == description.text;
}

} // namespace

void OnInputAreaEvent() {
    // Digested as the control gives it, nothing trimmed or converted.
    const std::string input = GetControlText(InputArea);

    const bool worthDigesting =
        !input.empty() && input != LastSeenInput && input != InputHint && !IsFileDescription(input);

    // The kind is the one selected now, not when the text was typed.
    if (worthDigesting) {
        const std::optional<DigestKind> kind = SelectedDigestKind();
        if (kind) {
            const std::string digest = DigestOfBytes(*kind, input);
            // The text's digest supersedes every file digest still running.
            AcceptRequest(NewRequest(), [&digest] { SetControlText(HashField, digest); });
        }
    }

    // Read again: a worker may have written InputArea meanwhile, and that text counts as seen.
    LastSeenInput = GetControlText(InputArea);
}

void NoteInputAreaDescribesFile() {
    const std::string shown = GetControlText(InputArea);
    Description& description = FileDescription();
    const std::lock_guard guard(description.lock);
    description.text = shown;
}

void ForgetLastSeenInput() {
    LastSeenInput.clear();
    Description& description = FileDescription();
    const std::lock_guard guard(description.lock);
    description.text.clear();
}

#include "support/SimFixture.h"

#include "actions/InputAreaDigest.h"
#include "ground/ControlTable.h"
#include "seam/WindowSystem.h"

namespace support {

void ResetWindow() {
    sim::Reset();
    ForgetLastSeenInput();
}

std::vector<std::string> WritesTo(int control) {
    std::vector<std::string> texts;
    for (const sim::TextWrite& write : sim::TextWrites())
        if (write.control == control)
            texts.push_back(write.text);
    return texts;
}

bool WaitForWrites(int control, std::size_t count) {
    return sim::WaitUntil([&] { return WritesTo(control).size() >= count; });
}

DropHandle DropNow(std::vector<std::string> paths) {
    const DropHandle drop = sim::Drop(std::move(paths));
    sim::RunPendingEvents();
    return drop;
}

void ShowInFields(std::string_view input, std::string_view hash) {
    SetControlText(InputArea, input);
    SetControlText(HashField, hash);
}

} // namespace support

// Time of dispatching InputArea's focus-lost report with a pasted text of 500 KB in it: both
// reads of the control and the digest, as the UI thread spends them before the next event.

#include "actions/InputAreaDigest.h"
#include "ground/ControlTable.h"
#include "app/Dispatch.h"
#include "seam/WindowSystem.h"
#include "platform/sim/Sim.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t PastedSize = 500 * 1024;

// Lines of ASCII and code page 936 bytes, as a pasted document would have them.
std::string PastedText() {
    const std::string line = "The quick brown fox 0123456789 \xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4\r\n";
    std::string text;
    while (text.size() < PastedSize)
        text += line;
    text.resize(PastedSize - 1);
    return text;
}

void BM_InputAreaLeft(benchmark::State& state) {
    sim::Reset();
    ForgetLastSeenInput();
    SelectOption(static_cast<int>(state.range(0)));
    std::string text = PastedText();
    const WindowEvent focusLost{EventKind::ControlEvent, InputArea, FocusLostNotification, 0};
    for (auto _ : state) {
        state.PauseTiming();
        text.back() = text.back() == 'a' ? 'b' : 'a'; // a new text every time
        SetControlText(InputArea, text);
        state.ResumeTiming();
        DispatchEvent(focusLost);
    }
    if (GetControlText(HashField).empty())
        state.SkipWithError("no digest shown");
    state.counters["text_bytes"] = static_cast<double>(text.size());
}

} // namespace

BENCHMARK(BM_InputAreaLeft)
    ->ArgName("option")
    ->Arg(Md5Option)
    ->Arg(Sha1Option)
    ->Arg(Crc32Option)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

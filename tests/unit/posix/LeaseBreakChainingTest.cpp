// The lease-break signal's handler and whatever the program had installed for SIGIO before its
// first digest: a real handler still hears the signal, SIG_DFL and SIG_IGN are never called,
// whatever flags came with them. Each case runs in a fresh process, since the handler is
// installed once per process.

#include "compute/FileSource.h"

#include "support/RandomBytes.h"
#include "support/TempFolder.h"
#include "support/posix/HoldingProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <thread>

namespace {

using namespace support;

volatile std::sig_atomic_t heard = 0;

void PlainHandler(int signal) {
    heard = signal == SIGIO ? 1 : -1;
}

void InfoHandler(int signal, siginfo_t* info, void*) {
    heard = signal == SIGIO && info != nullptr && info->si_signo == SIGIO ? 2 : -1;
}

struct Earlier {
    const char* name;
    void (*handler)(int);
    void (*infoHandler)(int, siginfo_t*, void*);
    int flags;
    int heardAs; // what the earlier handler leaves in `heard`; 0: it is no function
};

// clang-format off
const Earlier earlierDispositions[] = {
    {"SIG_IGN with SA_SIGINFO", SIG_IGN,      nullptr,     SA_SIGINFO, 0},
    {"SIG_IGN",                 SIG_IGN,      nullptr,     0,          0},
    {"SIG_DFL with SA_SIGINFO", SIG_DFL,      nullptr,     SA_SIGINFO, 0},
    {"plain handler",           PlainHandler, nullptr,     0,          1},
    {"SA_SIGINFO handler",      nullptr,      InfoHandler, SA_SIGINFO, 2},
};
// clang-format on

// Exit codes of the case's process: 0 when all went as it should.
int BreakALeaseAfter(const Earlier& earlier) {
    struct sigaction action {};
    if (earlier.infoHandler != nullptr)
        action.sa_sigaction = earlier.infoHandler;
    else
        action.sa_handler = earlier.handler;
    action.sa_flags = earlier.flags;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGIO, &action, nullptr) != 0)
        return 10;
    TempFolder folder;
    const std::string path = folder.Write("leased.bin", RandomBytes(3 << 20, 21));
    FileSource file(false);
    if (!file.Open(path) || file.Read(1024).empty())
        return 11;
    // Refused at once, but it breaks our lease, which signals this process.
    HoldingProcess attempt(path, O_WRONLY | O_NONBLOCK);
    while (!file.Read(4096).empty()) {
    }
    if (file.Intact())
        return 12; // no lease was taken, or its break went unseen
    for (int i = 0; i < 10000 && heard != earlier.heardAs; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return heard == earlier.heardAs ? 0 : 13;
}

TEST(LeaseBreakChaining, EarlierDispositionIsCalledOnlyWhenItIsAFunction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Earlier& earlier : earlierDispositions)
        EXPECT_EXIT(std::_Exit(BreakALeaseAfter(earlier)), ::testing::ExitedWithCode(0), "")
            << earlier.name << " (10: no sigaction, 11: no read, 12: no break, 13: not heard)";
}

} // namespace

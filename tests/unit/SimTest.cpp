// The in-memory window system itself: what the behaviour tests of the subsystems rely on.

#include "platform/sim/Sim.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "seam/WebAddress.h"
#include "seam/WindowSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Report = std::pair<int, std::uint16_t>;

// Drains the queue without blocking, because HasEvent is checked before each WaitEvent. Every
// queued item must be a control event, and the reports come back as control and notification pairs
// in queue order.
std::vector<Report> TakeReports() {
    std::vector<Report> reports;
    while (sim::HasEvent()) {
        const WindowEvent event = WaitEvent();
        EXPECT_EQ(event.kind, EventKind::ControlEvent);
        reports.emplace_back(event.control, event.notification);
    }
    return reports;
}

class SimTest : public ::testing::Test {
  protected:
    // Each test starts from the window as start-up leaves it, with an empty queue and empty logs.
    void SetUp() override { sim::Reset(); }
};

// Changes a field, the option group and the focus, then expects Reset to undo all of it, including
// the focus report that Focus queued.
TEST_F(SimTest, ResetGivesTheWindowAsStartUpLeavesIt) {
    SetControlText(ReferenceField, "x");
    SelectOption(Crc32Option);
    sim::Focus(InputArea);
    sim::Reset();

    EXPECT_EQ(GetControlText(InputArea), InputHint);
    EXPECT_EQ(GetControlText(HashField), DropHint);
    EXPECT_EQ(GetControlText(ReferenceField), "");
    EXPECT_EQ(GetControlText(CompareButton), CompareButtonText);
    EXPECT_EQ(GetOptionState(Md5Option), 1);
    EXPECT_EQ(GetOptionState(Sha1Option), 0);
    EXPECT_EQ(GetOptionState(Crc32Option), 0);
    EXPECT_EQ(GetOptionState(Sha256Option), 0);
    EXPECT_EQ(sim::FocusedControl(), std::nullopt);
    EXPECT_FALSE(sim::HasEvent());
    EXPECT_TRUE(sim::TextWrites().empty());
}

TEST_F(SimTest, ControlOperationsOutsideTheTableChangeNothing) {
    // -1, ControlCount and 1000 all lie outside the table: writes are dropped, and reads give an
    // empty text and state 0.
    for (int control : {-1, ControlCount, 1000}) {
        SetControlText(control, "x");
        SelectOption(control);
        EXPECT_EQ(GetControlText(control), "");
        EXPECT_EQ(GetOptionState(control), 0);
    }
    // Selecting something that is not an option button leaves the group alone.
    SelectOption(HashField);
    EXPECT_EQ(GetOptionState(Md5Option), 1);
    EXPECT_EQ(GetOptionState(HashField), 0);
}

TEST_F(SimTest, SelectOptionClearsTheRestOfTheGroup) {
    const int options[] = {Md5Option, Sha1Option, Crc32Option, Sha256Option};
    // Sha256Option comes twice, so re-selecting an option after others is checked too.
    for (int chosen : {Sha1Option, Sha256Option, Crc32Option, Md5Option, Sha256Option}) {
        SelectOption(chosen);
        for (int option : options)
            EXPECT_EQ(GetOptionState(option), option == chosen ? 1 : 0)
                << "chose " << chosen << ", option " << option;
    }
}

TEST_F(SimTest, InputAreaGivesEveryLineBreakBackAsCrLf) {
    // Every CR, LF or CRLF becomes CRLF. LF followed by CR counts as two breaks, so d\n\re turns
    // into d\r\n\r\ne.
    SetControlText(InputArea, "a\rb\nc\r\nd\n\re");
    EXPECT_EQ(GetControlText(InputArea), "a\r\nb\r\nc\r\nd\r\n\r\ne");
    // Typed text is converted the same way as written text.
    sim::Type(InputArea, "x\ny");
    TakeReports(); // the focus report queued ahead of the typing
    EXPECT_EQ(GetControlText(InputArea), "x\r\ny");
    // The single-line fields keep what they are given.
    SetControlText(ReferenceField, "a\rb");
    EXPECT_EQ(GetControlText(ReferenceField), "a\rb");
}

// A focus move queues the old control's loss before the new one's gain. CompareButton takes focus
// silently, so only ReferenceField's loss shows for that move. The label leaves InputArea focused
// until nullopt queues its loss.
TEST_F(SimTest, FocusMovesReportLossBeforeGain) {
    sim::Focus(InputArea);
    sim::Focus(ReferenceField);
    sim::Focus(CompareButton); // buttons report nothing on focus
    sim::Focus(InputArea);
    sim::Focus(InputArea);  // already there: nothing
    sim::Focus(InputLabel); // labels take no focus
    sim::Focus(std::nullopt);
    const std::vector<Report> expected = {
        {InputArea, FocusGainedNotification},      {InputArea, FocusLostNotification},
        {ReferenceField, FocusGainedNotification}, {ReferenceField, FocusLostNotification},
        {InputArea, FocusGainedNotification},      {InputArea, FocusLostNotification},
    };
    EXPECT_EQ(TakeReports(), expected);
    EXPECT_EQ(sim::FocusedControl(), std::nullopt);
}

// Clicking SaveButton queues InputArea's loss and then the click, with no focus report of its own.
// HashField takes focus although it is read-only. KindLabel and the out-of-table ControlCount
// queue nothing.
TEST_F(SimTest, ClickReportsInTheRealWindowsOrder) {
    sim::Click(InputArea);
    sim::Click(SaveButton);
    sim::Click(HashField);
    sim::Click(KindLabel);
    sim::Click(ControlCount);
    const std::vector<Report> expected = {
        {InputArea, FocusGainedNotification},
        {InputArea, FocusLostNotification},
        {SaveButton, ClickedNotification},
        {HashField, FocusGainedNotification},
    };
    EXPECT_EQ(TakeReports(), expected);
    EXPECT_EQ(sim::FocusedControl(), HashField);
}

TEST_F(SimTest, UserInputWaitsBehindQueuedReports) {
    // The option is ticked on mouse release, which the UI thread meets after InputArea's loss.
    sim::Click(InputArea);
    // Takes InputArea's gain, leaving the queue empty.
    WaitEvent();
    sim::Type(InputArea, "abc");
    EXPECT_EQ(GetControlText(InputArea), "abc"); // nothing was queued: typed at once
    // Queues InputArea's loss and then the option click. The option state changes only when
    // WaitEvent hands out the click.
    sim::Click(Sha1Option);
    EXPECT_EQ(GetOptionState(Md5Option), 1);
    const WindowEvent lost = WaitEvent();
    EXPECT_EQ(lost.control, InputArea);
    EXPECT_EQ(GetOptionState(Md5Option), 1); // still, while the loss is being handled
    const WindowEvent click = WaitEvent();
    EXPECT_EQ(click.control, Sha1Option);
    EXPECT_EQ(GetOptionState(Sha1Option), 1);
    EXPECT_EQ(GetOptionState(Md5Option), 0);
    EXPECT_FALSE(sim::HasEvent());
}

// Typing first focuses the field and then reports the change. HashField and SaveButton refuse the
// typing, queue nothing and keep their texts.
TEST_F(SimTest, TypingTakesTheFocusAndOnlyEditableFieldsTakeIt) {
    sim::Type(ReferenceField, "ABC");
    sim::Type(HashField, "no");  // read-only
    sim::Type(SaveButton, "no"); // not an edit
    const std::vector<Report> expected = {
        {ReferenceField, FocusGainedNotification},
        {ReferenceField, TextChangedNotification},
    };
    EXPECT_EQ(TakeReports(), expected);
    EXPECT_EQ(GetControlText(ReferenceField), "ABC");
    EXPECT_EQ(GetControlText(HashField), DropHint);
    EXPECT_EQ(GetControlText(SaveButton), SaveButtonText);
}

// Program writes are logged in call order, even the one to the out-of-table ControlCount, but none
// queues an event, so HasEvent stays false.
TEST_F(SimTest, ProgramWritesAreRecordedAndQueueNothing) {
    SetControlText(HashField, "X");
    SetControlText(InputArea, "y");
    SetControlText(ControlCount, "z");
    EXPECT_FALSE(sim::HasEvent());
    const auto writes = sim::TextWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].control, HashField);
    EXPECT_EQ(writes[1].text, "y");
    EXPECT_EQ(writes[2].control, ControlCount);
}

// Each drop gets a new handle and queues one FilesDropped event. Names are indexed from 0, so
// index 1 is the second path and index 2 gives an empty text. After ReleaseDrop the handle counts
// 0 items, while the other drop keeps its own.
TEST_F(SimTest, DropListsItsPathsUntilReleased) {
    const DropHandle first = sim::Drop({"/tmp/a", "/tmp/b"});
    const DropHandle second = sim::Drop({"/tmp/c"});
    EXPECT_NE(first, second);
    const WindowEvent event = WaitEvent();
    EXPECT_EQ(event.kind, EventKind::FilesDropped);
    EXPECT_EQ(event.dropHandle, first);
    EXPECT_EQ(DroppedItemCount(first), 2u);
    EXPECT_EQ(DroppedItemName(first, 1), "/tmp/b");
    EXPECT_EQ(DroppedItemName(first, 2), "");
    EXPECT_FALSE(sim::DropReleased(first));
    ReleaseDrop(first);
    EXPECT_TRUE(sim::DropReleased(first));
    EXPECT_EQ(DroppedItemCount(first), 0u);
    EXPECT_EQ(DroppedItemCount(second), 1u);
    // A reset does not let an old handle name a new drop.
    sim::Reset();
    EXPECT_NE(sim::Drop({"/tmp/d"}), first);
    EXPECT_EQ(DroppedItemCount(first), 0u);
}

// Scripts are used in queue order, each either a fixed value or a function. With none left, the
// open dialog returns an empty path, and the save dialog returns an empty path with index -1.
// Titles and filters are recorded for every dialog, cancelled ones included.
TEST_F(SimTest, DialogsAnswerFromTheScriptsAndAreRecorded) {
    sim::ScriptOpenDialog(std::string("/tmp/one"));
    sim::ScriptOpenDialog([] { return std::string("/tmp/two"); });
    EXPECT_EQ(ShowOpenDialog("A"), "/tmp/one");
    EXPECT_EQ(ShowOpenDialog("B"), "/tmp/two");
    EXPECT_EQ(ShowOpenDialog("C"), ""); // unscripted: cancelled
    EXPECT_EQ(sim::OpenDialogTitles(), (std::vector<std::string>{"A", "B", "C"}));

    const FileFilter filters[] = {{"Text", "*.txt"}, {"All", "*.*"}};
    sim::ScriptSaveDialog({"/tmp/r.txt", 1});
    const SaveDialogAnswer saved = ShowSaveDialog("Save", filters);
    EXPECT_EQ(saved.path, "/tmp/r.txt");
    EXPECT_EQ(saved.filterIndex, 1);
    const SaveDialogAnswer cancelled = ShowSaveDialog("Save", filters);
    EXPECT_EQ(cancelled.path, "");
    EXPECT_EQ(cancelled.filterIndex, -1);
    ASSERT_EQ(sim::SaveDialogs().size(), 2u);
    EXPECT_EQ(sim::SaveDialogs()[0].filters[1],
              (std::pair<std::string, std::string>{"All", "*.*"}));

    ShowMessageBox("T", "text");
    OpenWebAddress("https://example.com/");
    ASSERT_EQ(sim::MessageBoxes().size(), 1u);
    EXPECT_EQ(sim::MessageBoxes()[0].text, "text");
    EXPECT_EQ(sim::OpenedAddresses(), (std::vector<std::string>{"https://example.com/"}));
}

// The dialog runs on a worker thread. Its script writes HashField and then spins while the main
// thread reads HashField through WaitUntil, so both threads are inside sim at once.
TEST_F(SimTest, ScriptedOpenDialogRunsWithoutTheLockOnTheCallingThread) {
    std::atomic<bool> release = false;
    sim::ScriptOpenDialog([&] {
        // Control operations from inside the dialog would deadlock if the sim held its lock.
        SetControlText(HashField, "inside");
        while (!release)
            std::this_thread::yield();
        return std::string("/tmp/picked");
    });
    std::string answer;
    std::thread worker([&] { answer = ShowOpenDialog("pick"); });
    EXPECT_TRUE(sim::WaitUntil([] { return GetControlText(HashField) == "inside"; }));
    release = true;
    worker.join();
    EXPECT_EQ(answer, "/tmp/picked");
}

// WaitUntil returns true once the worker's write makes the predicate hold, and false when a
// never-true predicate outlasts the 30 ms limit.
TEST_F(SimTest, WaitUntilWakesOnAWorkersWriteAndTimesOut) {
    std::thread worker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetControlText(HashField, "done");
    });
    EXPECT_TRUE(sim::WaitUntil([] { return GetControlText(HashField) == "done"; }));
    worker.join();
    EXPECT_FALSE(sim::WaitUntil([] { return false; }, std::chrono::milliseconds(30)));
}

// Once the window is gone, writes are dropped and reads give an empty text and state 0, even for
// the default Md5Option. Reset builds the window again with its start-up texts.
TEST_F(SimTest, AfterTheWindowIsDestroyedControlsChangeNothing) {
    DestroyMainWindow();
    SetControlText(HashField, "late");
    EXPECT_EQ(GetControlText(HashField), "");
    EXPECT_EQ(GetOptionState(Md5Option), 0);
    sim::Reset();
    EXPECT_EQ(GetControlText(HashField), DropHint);
}

} // namespace

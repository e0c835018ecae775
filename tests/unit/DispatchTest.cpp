// Which action each report runs, and the order in which a click away from InputArea acts.

#include "app/Dispatch.h"
#include "actions/InputAreaDigest.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"
#include "seam/WindowSystem.h"

#include "TestHomePage.h"
#include "support/FileAccess.h"
#include "support/KnownDigests.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using namespace support;

// What a dispatched event is seen to do; SomethingElse covers any change a case does not expect.
enum class Effect {
    DigestShown,
    FieldsCleared,
    OpenDialogShown,
    HomePageOpened,
    SaveDialogShown,
    MessageShown,
    SomethingElse,
};

// One event and the exact set of effects it must leave, with a name for the trace.
struct DispatchCase {
    std::string name;
    WindowEvent event;
    std::set<Effect> effects;
};

// What the window shows and what was asked of the desktop since the set-up below.
std::set<Effect> ObservedEffects() {
    // Classifies against the state every case starts from: InputArea "abc", HashField "H",
    // ReferenceField "R" and Md5Option selected.
    std::set<Effect> effects;
    const std::string input = GetControlText(InputArea);
    const std::string hash = GetControlText(HashField);
    const std::string reference = GetControlText(ReferenceField);
    // All three empty counts as cleared. The MD5 of "abc" in HashField with the other two
    // untouched counts as a digest shown. Any other change counts as something else, and no change
    // adds nothing.
    if (input.empty() && hash.empty() && reference.empty())
        effects.insert(Effect::FieldsCleared);
    else if (hash == Md5OfAbc && input == "abc" && reference == "R")
        effects.insert(Effect::DigestShown);
    else if (hash != "H" || input != "abc" || reference != "R")
        effects.insert(Effect::SomethingElse);
    if (GetOptionState(Md5Option) != 1)
        effects.insert(Effect::SomethingElse);
    if (!sim::OpenDialogTitles().empty())
        effects.insert(Effect::OpenDialogShown);
    const auto addresses = sim::OpenedAddresses();
    // Only the single expected address counts as the home page; any other set of opened addresses
    // is unexpected.
    if (addresses == std::vector<std::string>{VELORIN_TEST_HOME_PAGE})
        effects.insert(Effect::HomePageOpened);
    else if (!addresses.empty())
        effects.insert(Effect::SomethingElse);
    if (!sim::SaveDialogs().empty())
        effects.insert(Effect::SaveDialogShown);
    if (!sim::MessageBoxes().empty())
        effects.insert(Effect::MessageShown);
    return effects;
}

std::vector<DispatchCase> DispatchCases() {
    // Eighteen entries: every control, then -1, ControlCount and 1000, which lie outside the
    // controls and must do nothing.
    const std::pair<int, std::set<Effect>> actions[] = {
        {InputArea, {Effect::DigestShown}},
        {InputLabel, {}},
        {ClearButton, {Effect::FieldsCleared}},
        {HashLabel, {}},
        {HashField, {}},
        {PickFileButton, {Effect::OpenDialogShown}},
        {HomePageButton, {Effect::HomePageOpened}},
        {SaveButton, {Effect::SaveDialogShown}},
        {KindLabel, {}},
        {Md5Option, {}},
        {Sha1Option, {}},
        {Crc32Option, {}},
        {ReferenceLabel, {}},
        {ReferenceField, {}},
        {CompareButton, {Effect::MessageShown}},
        {-1, {}},
        {ControlCount, {}},
        {1000, {}},
    };
    // The action follows the control alone, whatever it reports.
    const std::uint16_t notifications[] = {ClickedNotification,
                                           FocusGainedNotification,
                                           FocusLostNotification,
                                           TextChangedNotification,
                                           14000,
                                           0xFFFF};
    // 18 controls × 6 notifications give 108 cases, plus the two below for 110.
    std::vector<DispatchCase> cases;
    for (const auto& [control, effects] : actions)
        for (std::uint16_t notification : notifications)
            cases.push_back({"control " + std::to_string(control) + " notification " +
                                 std::to_string(notification),
                             {EventKind::ControlEvent, control, notification, 0},
                             effects});
    // Other kinds of event run no control's action, whatever control they carry.
    cases.push_back({"close request", {EventKind::CloseRequest, ClearButton, 0, 0}, {}});
    cases.push_back({"other event", {EventKind::OtherEvent, HomePageButton, 0, 0}, {}});
    return cases;
}

using DispatchTest = SimFixture;

TEST_F(DispatchTest, EachControlRunsItsOwnActionOnly) {
    for (const DispatchCase& c : DispatchCases()) {
        SCOPED_TRACE(c.name);
        // The loop runs inside one test, so the fixture's SetUp is called again for each case
        // before the known starting texts are written.
        SetUp();
        SetControlText(InputArea, "abc");
        SetControlText(HashField, "H");
        SetControlText(ReferenceField, "R");

        DispatchEvent(c.event);
        // The open dialog appears only some time after dispatch, so the test waits up to five
        // seconds for it before observing.
        if (c.effects.contains(Effect::OpenDialogShown))
            sim::WaitUntil([] { return !sim::OpenDialogTitles().empty(); },
                           std::chrono::seconds(5));
        EXPECT_EQ(ObservedEffects(), c.effects);
    }
}

TEST_F(DispatchTest, ClearEmptiesTheThreeFieldsAndKeepsTheRest) {
    SelectOption(Crc32Option);
    SetControlText(ReferenceField, "R");
    // Writes made during set-up are skipped; only the writes caused by the click are checked.
    const std::size_t earlier = sim::TextWrites().size();
    DispatchEvent({EventKind::ControlEvent, ClearButton, ClickedNotification, 0});

    const auto writes = sim::TextWrites();
    // Exactly three writes, in the order InputArea, HashField, ReferenceField, each empty.
    ASSERT_EQ(writes.size(), earlier + 3);
    const int order[] = {InputArea, HashField, ReferenceField};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(writes[earlier + i].control, order[i]);
        EXPECT_EQ(writes[earlier + i].text, "");
    }
    // Clearing leaves the selected kind alone.
    EXPECT_EQ(GetOptionState(Crc32Option), 1);

    // Neither hint comes back with later events of InputArea.
    DispatchEvent({EventKind::ControlEvent, InputArea, FocusGainedNotification, 0});
    DispatchEvent({EventKind::ControlEvent, InputArea, FocusLostNotification, 0});
    EXPECT_EQ(GetControlText(InputArea), "");
    EXPECT_EQ(GetControlText(HashField), "");
}

TEST_F(DispatchTest, ADropGoesToTheFileIntake) {
    const DropHandle drop = DropNow({"/nonexistent/a", "/nonexistent/b"});
    // Only the intake releases a drop, and its worker refuses two items.
    EXPECT_TRUE(sim::DropReleased(drop));
    // The intake's worker runs apart from dispatch, so the test waits for its single write to
    // HashField before checking it.
    ASSERT_TRUE(WaitForWrites(HashField, 1));
    EXPECT_EQ(WritesTo(HashField), std::vector{std::string(SingleFileNotice)});
}

// A named click-away case: before runs first, then the click sequence, then check.
struct ClickAwayCase {
    const char* name;
    int clicked;
    std::function<void()> before;
    std::function<void()> check;
};

// Typed text is digested with the kind selected before the click, and only then does the
// clicked control act.
TEST_F(DispatchTest, AClickAwayFromInputAreaDigestsTheTextBeforeTheControlActs) {
    // The save case's dialog is scripted to save here, and its check reads the file back.
    const std::string report = folder / "report";

    const ClickAwayCase cases[] = {
        {"option button", Sha1Option, [] {},
         [] {
             // SHA-1 is selected now, yet HashField holds the MD5 digest, so the text was digested
             // with the kind selected before the click.
             EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
             EXPECT_EQ(GetOptionState(Sha1Option), 1);
         }},
        {"clear button", ClearButton, [] {},
         [] {
             const auto writes = sim::TextWrites();
             ASSERT_FALSE(writes.empty());
             // The first write after set-up is the digest to HashField; only then does Clear empty
             // it.
             EXPECT_EQ(writes.front().control, HashField);
             EXPECT_EQ(writes.front().text, Md5OfAbc);
             EXPECT_EQ(GetControlText(HashField), "");
         }},
        {"compare button", CompareButton,
         [] {
             // The reference is typed in lower case before the click; the message must still
             // report a match, so the comparison uses the fresh digest and accepts the lower-case
             // form.
             sim::Type(ReferenceField, Md5OfAbcLowerCase);
             RunPendingEvents();
         },
         [] {
             const auto boxes = sim::MessageBoxes();
             ASSERT_EQ(boxes.size(), 1u);
             EXPECT_EQ(boxes[0].text, SameDigestText);
         }},
        {"save button", SaveButton,
         [&] {
             sim::ScriptSaveDialog({report, 1});
         },
         [&] {
             // The report must end with the digest, so the digest was in place before the save
             // ran.
             const std::string bytes = ReadBytes(report).value_or("");
             EXPECT_TRUE(bytes.ends_with(Md5OfAbc)) << bytes;
         }},
        {"pick file button", PickFileButton, [] {},
         [] {
             // The open dialog comes later, so the check waits for it; the first text write must
             // still be the digest.
             EXPECT_TRUE(sim::WaitUntil([] { return !sim::OpenDialogTitles().empty(); },
                                        std::chrono::seconds(5)));
             EXPECT_EQ(sim::TextWrites().front().text, Md5OfAbc);
         }},
        // Straight into a field: both focus reports are kept, so the text is still digested.
        {"reference field", ReferenceField, [] {},
         [] { EXPECT_EQ(GetControlText(HashField), Md5OfAbc); }},
    };
    for (const ClickAwayCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.before();
        // Each case clicks into InputArea, types, clicks the other control, then runs the events
        // the clicks queued, so both the digest and the control's action happen before check.
        sim::Click(InputArea);
        sim::Type(InputArea, "abc");
        sim::Click(c.clicked);
        RunPendingEvents();
        c.check();
    }
}

} // namespace

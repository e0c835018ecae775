// The window's keyboard rules: Tab and Shift+Tab through the focus order, the tab typed into the
// input area, and the keys that do nothing at window level.

#include "QtTestSupport.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QWindow>

using namespace qttest;

namespace {

int Focused() {
    // -1 when the focused widget belongs to no control or nothing has the focus, as the first
    // checks below expect.
    return ControlOfWidget(QApplication::focusWidget());
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { PreparePlatform(0, nullptr); }
    // Each test starts a fresh window, so focus, texts and the selected option begin in their
    // initial state.
    void init() { QVERIFY(StartWindow()); }
    void cleanup() { DestroyMainWindow(); }

    void tabVisitsTheFocusOrderAndWraps() {
        // A new window has no focused control; the first Tab enters the order at InputArea.
        QCOMPARE(Focused(), -1);
        Press(Qt::Key_Tab);
        QCOMPARE(Focused(), int(InputArea));
        // From InputArea a plain Tab is typed; the walk goes on from ClearButton.
        ControlWidget(ClearButton)->setFocus(Qt::OtherFocusReason);
        // The full forward order from ClearButton; the last step wraps from CompareButton to
        // InputArea.
        const std::vector<int> expected = {
            HashField,   PickFileButton, HomePageButton, SaveButton,    Md5Option, Sha1Option,
            Crc32Option, Sha256Option,   ReferenceField, CompareButton, InputArea};
        for (int next : expected) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focused(), next);
        }
        // Visiting the option buttons changed no selection.
        QCOMPARE(GetOptionState(Md5Option), 1);
        QCOMPARE(GetOptionState(Sha1Option), 0);
        QCOMPARE(GetOptionState(Sha256Option), 0);
    }

    void shiftTabVisitsTheFocusOrderBackwards_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Qt may report Shift+Tab either as Tab or as Backtab with Shift, so both forms must walk
        // backwards.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Tab) << int(Qt::ShiftModifier);
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    }
    void shiftTabVisitsTheFocusOrderBackwards() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto back = [&] { Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        back(); // no focus: to the last stop
        QCOMPARE(Focused(), int(CompareButton));
        // Twelve steps back return to CompareButton, so the walk covers the whole order and wraps
        // from InputArea to CompareButton.
        const std::vector<int> expected = {
            ReferenceField, Sha256Option,   Crc32Option, Sha1Option,  Md5Option, SaveButton,
            HomePageButton, PickFileButton, HashField,   ClearButton, InputArea, CompareButton};
        for (int previous : expected) {
            back();
            QCOMPARE(Focused(), previous);
        }
        // Going backwards through InputArea types nothing, so it still shows its hint.
        QCOMPARE(Shown(InputArea), QStringFromCp936(InputHint)); // nothing typed on the way
    }

    // Leaves the field by one key and comes back by the other: Tab then Shift+Tab, or the
    // reverse.
    void tabIntoAFieldKeepsCaretAndSelection_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("leaveForward");
        QTest::addColumn<int>("selectFrom"); // the anchor; the caret ends at selectTo
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<bool>("replacedMeanwhile");
        QTest::newRow("ReferenceField, caret") << int(ReferenceField) << true << 3 << 3 << false;
        QTest::newRow("ReferenceField, selection")
            << int(ReferenceField) << false << 2 << 6 << false;
        // The anchor is 7 and the caret 1, so setSelection gets a length of -6 and selects
        // leftwards.
        QTest::newRow("HashField, selection made leftwards")
            << int(HashField) << true << 7 << 1 << false;
        QTest::newRow("HashField, caret") << int(HashField) << false << 4 << 4 << false;
        // The text changes while the field has no focus; on return no old selection may be
        // restored.
        QTest::newRow("text replaced meanwhile") << int(HashField) << true << 2 << 6 << true;
    }
    void tabIntoAFieldKeepsCaretAndSelection() {
        QFETCH(int, field);
        QFETCH(bool, leaveForward);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(bool, replacedMeanwhile);
        auto* edit = Control<QLineEdit>(field);
        SetControlText(field, "0123456789");
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(Focused(), field);
        // setSelection takes a start and a signed length, so the caret ends at selectTo. For 7 and
        // 1 the length is -6: "123456" is selected and the caret sits at 1.
        edit->setSelection(selectFrom, selectTo - selectFrom);
        const QString selected = edit->selectedText();

        // Leaves in one direction and, after the optional replacement, returns in the other,
        // landing back on the same field.
        Press(Qt::Key_Tab, leaveForward ? Qt::NoModifier : Qt::ShiftModifier);
        QVERIFY(Focused() != field);
        if (replacedMeanwhile)
            SetControlText(field, "ABCDEFGHIJ");
        Press(Qt::Key_Tab, leaveForward ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(Focused(), field);

        if (replacedMeanwhile) {
            QCOMPARE(edit->selectedText(), QString()); // not the whole text either
            return;
        }
        QCOMPARE(edit->selectedText(), selected);
        QCOMPARE(edit->cursorPosition(), selectTo);
    }

    void tabIsTypedIntoTheInputArea() {
        SetControlText(InputArea, "");
        QTest::mouseClick(ControlWidget(InputArea), Qt::LeftButton);
        QCOMPARE(Focused(), int(InputArea));
        // An unmodified A key types a lowercase "a".
        Press(Qt::Key_A);
        Press(Qt::Key_Tab);
        Press(Qt::Key_B);
        QCOMPARE(Focused(), int(InputArea));
        QCOMPARE(GetControlText(InputArea), std::string("a\tb"));
        // Ctrl+Tab is no focus key of the window.
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(Focused(), int(InputArea));
    }

    void enterStartsANewLineInTheInputArea() {
        SetControlText(InputArea, "");
        QTest::mouseClick(ControlWidget(InputArea), Qt::LeftButton);
        Press(Qt::Key_A);
        Press(Qt::Key_Return);
        Press(Qt::Key_B);
        // Return is stored as CR LF in the control's text, matching the journey tests.
        QCOMPARE(GetControlText(InputArea), std::string("a\r\nb"));
    }

    void chineseTypedThroughTheInputMethodIsCodePage936() {
        SetControlText(InputArea, "");
        QTest::mouseClick(ControlWidget(InputArea), Qt::LeftButton);
        // A committed input-method event puts text in without any key events, as an input method
        // does.
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("中文"));
        QApplication::sendEvent(ControlWidget(InputArea), &commit);
        // The committed text is kept as its CP936 bytes.
        QCOMPARE(GetControlText(InputArea), std::string("\xD6\xD0\xCE\xC4"));
    }

    void arrowsMoveNoFocusAndSelectNoOption_data() {
        QTest::addColumn<int>("focus");
        QTest::newRow("ClearButton") << int(ClearButton); // Qt's Up would land in InputArea
        QTest::newRow("PickFileButton") << int(PickFileButton);
        QTest::newRow("SaveButton") << int(SaveButton);
        QTest::newRow("CompareButton") << int(CompareButton);
        QTest::newRow("Md5Option") << int(Md5Option);
        QTest::newRow("Sha1Option") << int(Sha1Option);
        QTest::newRow("Crc32Option") << int(Crc32Option);
        QTest::newRow("Sha256Option") << int(Sha256Option);
        // -1 means no control has the focus, which the arrows must also keep.
        QTest::newRow("no focus") << -1;
    }
    void arrowsMoveNoFocusAndSelectNoOption() {
        QFETCH(int, focus);
        if (focus >= 0)
            ControlWidget(focus)->setFocus(Qt::TabFocusReason);
        // Discards the events from setFocus, so only what the arrows cause is checked at the end.
        TakeEvents();
        for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier})
            for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
                Press(key, modifiers);
                QCOMPARE(Focused(), focus);
            }
        QCOMPARE(GetOptionState(Md5Option), 1);
        QCOMPARE(GetOptionState(Sha1Option), 0);
        QCOMPARE(GetOptionState(Crc32Option), 0);
        QCOMPARE(GetOptionState(Sha256Option), 0);
        // The arrows raised no control event at all, not even a click on an option.
        QCOMPARE(TakeEventWords(), QStringList());
    }

    void spaceClicksTheFocusedButtonOrOption() {
        ControlWidget(CompareButton)->setFocus(Qt::TabFocusReason);
        // Space clicks the focused button or option and raises its clicked event; Crc32Option's
        // click also takes the selection from Md5Option.
        QTest::keyClick(ControlWidget(CompareButton), Qt::Key_Space);
        ControlWidget(Crc32Option)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ControlWidget(Crc32Option), Qt::Key_Space);
        QCOMPARE(TakeEventWords(), QStringList({"CompareButton:clicked", "Crc32Option:clicked"}));
        QCOMPARE(GetOptionState(Crc32Option), 1);
        QCOMPARE(GetOptionState(Md5Option), 0);
    }

    void enterAndEscapeDoNothingAtWindowLevel_data() {
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("key");
        // Both the main and keypad Enter keys, with and without a focused control, including
        // ReferenceField.
        QTest::newRow("Enter, no focus") << -1 << int(Qt::Key_Return);
        QTest::newRow("keypad Enter, no focus") << -1 << int(Qt::Key_Enter);
        QTest::newRow("Enter on PickFileButton") << int(PickFileButton) << int(Qt::Key_Return);
        QTest::newRow("Enter on SaveButton") << int(SaveButton) << int(Qt::Key_Return);
        QTest::newRow("Enter on an option") << int(Sha1Option) << int(Qt::Key_Return);
        QTest::newRow("Enter in ReferenceField") << int(ReferenceField) << int(Qt::Key_Return);
        QTest::newRow("Escape, no focus") << -1 << int(Qt::Key_Escape);
        QTest::newRow("Escape on a button") << int(ClearButton) << int(Qt::Key_Escape);
    }
    void enterAndEscapeDoNothingAtWindowLevel() {
        QFETCH(int, focus);
        QFETCH(int, key);
        if (focus >= 0)
            ControlWidget(focus)->setFocus(Qt::TabFocusReason);
        // Clears the queue, so only events caused by the key press are counted.
        TakeEvents();
        Press(Qt::Key(key));
        QCOMPARE(TakeEventWords(), QStringList());
        // Escape doesn't close the window, and neither key changes the selected option.
        QVERIFY(MainWindowWidget()->isVisible());
        QCOMPARE(GetOptionState(Md5Option), 1);
    }

    void clicksOnLabelsAndBackgroundKeepTheFocus() {
        QTest::mouseClick(ControlWidget(ReferenceField), Qt::LeftButton);
        QCOMPARE(Focused(), int(ReferenceField));
        QTest::mouseClick(ControlWidget(HashLabel), Qt::LeftButton);
        // A click at (300, 5) on the window's background, like the click on the label, leaves the
        // focus in ReferenceField.
        QTest::mouseClick(MainWindowWidget(), Qt::LeftButton, {}, QPoint(300, 5));
        QCOMPARE(Focused(), int(ReferenceField));
        QTest::mouseClick(ControlWidget(HashField), Qt::LeftButton);
        QCOMPARE(Focused(), int(HashField)); // read-only, still takes the focus
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"

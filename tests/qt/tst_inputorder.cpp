// Input that the window system hands over in one batch while the program's loop waits (a quick
// click's press and release, fast typing): each report is dispatched before any later input
// takes effect, so a click from InputArea onto an option digests with the kind selected before.

#include "QtTestSupport.h"

#include "actions/InputAreaDigest.h"
#include "app/Dispatch.h"

#include <QWindow>

#include <functional>

using namespace qttest;

namespace {

// The window's state at the moment a report is handed out by the loop.
struct Seen {
    QString word;
    int focused = -1;
    int selected = -1; // the kind option selected
    QString hash;
};

QString Lines(const std::vector<Seen>& seen) {
    QStringList lines;
    for (const Seen& s : seen)
        lines << QStringLiteral("%1 focus=%2 kind=%3").arg(s.word).arg(s.focused).arg(s.selected);
    return lines.join(QLatin1Char('\n'));
}

// Runs the program's loop while `batch` delivers input the way the window system does, from
// inside the loop's wait; after `count` reports it goes on until the loop would wait again, so
// that any report too many shows. A watchdog ends a loop that waits in vain.
std::vector<Seen> LoopOver(const std::function<void()>& batch, int count) {
    DispatchPending();
    const int endMark = -5151;
    const auto postEndMark = [] {
        WindowEvent end;
        end.control = endMark;
        PostWindowEvent(end);
    };
    QTimer::singleShot(0, batch);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, postEndMark);
    watchdog.start(5000);
    std::vector<Seen> seen;
    for (;;) {
        const WindowEvent event = WaitEvent();
        if (event.kind == EventKind::OtherEvent && event.control == endMark)
            return seen;
        Seen now;
        now.word = Describe({event}).value(0);
        now.focused = ControlOfWidget(QApplication::focusWidget());
        for (int option : {Md5Option, Sha1Option, Crc32Option, Sha256Option})
            if (GetOptionState(option) == 1)
                now.selected = option;
        DispatchEvent(event);
        now.hash = Shown(HashField);
        seen.push_back(now);
        // Fires only once the loop waits again, after all held input.
        if (static_cast<int>(seen.size()) == count)
            QTimer::singleShot(0, postEndMark);
    }
}

QWindow* MainQWindow() {
    return MainWindowWidget()->windowHandle();
}

} // namespace

class InputOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { PreparePlatform(0, nullptr); }
    void init() {
        ForgetLastSeenInput();
        QVERIFY(StartWindow());
        DispatchPending();
    }
    void cleanup() { DestroyMainWindow(); }

    void quickClickOnAnOptionDigestsWithTheKindSelectedBefore() {
        Click(InputArea);
        SelectAll();
        Type({"xyz1"});
        const std::vector<Seen> seen = LoopOver(
            [] {
                QTest::mouseClick(MainQWindow(), Qt::LeftButton, {}, WindowPointOf(Crc32Option));
            },
            3);
        // The digest of the text, reported by HashField, comes before the click too.
        QCOMPARE(Lines(seen), QStringLiteral("InputArea:lost focus=%1 kind=%2\n"
                                             "HashField:changed focus=%1 kind=%2\n"
                                             "Crc32Option:clicked focus=%1 kind=%1")
                                  .arg(int(Crc32Option))
                                  .arg(int(Md5Option)));
        QCOMPARE(seen.back().hash, ExpectedDigest(Md5Option, "xyz1"));
    }

    void heldClickStillMovesTheFocus() {
        // The second click comes while the first one's focus report waits.
        const std::vector<Seen> seen = LoopOver(
            [] {
                QTest::mouseClick(MainQWindow(), Qt::LeftButton, {}, WindowPointOf(ReferenceField));
                QTest::mouseClick(MainQWindow(), Qt::LeftButton, {}, WindowPointOf(InputArea));
            },
            3);
        QCOMPARE(Lines(seen), QStringLiteral("ReferenceField:gained focus=%1 kind=%3\n"
                                             "ReferenceField:lost focus=%2 kind=%3\n"
                                             "InputArea:gained focus=%2 kind=%3")
                                  .arg(int(ReferenceField))
                                  .arg(int(InputArea))
                                  .arg(int(Md5Option)));
    }

    void quickKeysGoThroughTheKeyboardRulesInOrder() {
        // From ReferenceField: a letter, Shift+Tab back onto Sha256Option, Space selects it.
        Click(ReferenceField);
        DispatchPending();
        const std::vector<Seen> seen = LoopOver(
            [] {
                QTest::keyClick(MainQWindow(), Qt::Key_X);
                QTest::keyClick(MainQWindow(), Qt::Key_Tab, Qt::ShiftModifier);
                QTest::keyClick(MainQWindow(), Qt::Key_Space);
                QTest::keyClick(MainQWindow(), Qt::Key_Y);
            },
            3);
        QCOMPARE(Lines(seen), QStringLiteral("ReferenceField:changed focus=%1 kind=%3\n"
                                             "ReferenceField:lost focus=%2 kind=%3\n"
                                             "Sha256Option:clicked focus=%2 kind=%2")
                                  .arg(int(ReferenceField))
                                  .arg(int(Sha256Option))
                                  .arg(int(Md5Option)));
        // The last letter went to the option, which has the focus: the field kept "x" only.
        QCOMPARE(Shown(ReferenceField), QStringLiteral("x"));
    }
};

QTEST_MAIN(InputOrderTest)
#include "tst_inputorder.moc"

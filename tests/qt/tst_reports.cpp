// What each kind of control reports, in which order, and how drops, closing and the calls of
// worker threads reach the UI thread's event wait.

#include "QtTestSupport.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include <atomic>
#include <thread>

#include <unistd.h>

using namespace qttest;

namespace {

// A description as a file worker writes it into InputArea, with its line break as given.
std::string FileDescription(std::string_view lineBreak) {
    // With "\r" the result is "/tmp/a\r" followed by the size label, the full-width colon, "3" and
    // the byte unit. The worker test writes it with "\r" and expects it back with "\r\n".
    return "/tmp/a" + std::string(lineBreak) + std::string(FileSizeLabel) +
           std::string(FullWidthColon) + "3" + std::string(ByteUnit);
}

} // namespace

class ReportsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { PreparePlatform(0, nullptr); }
    // Each test gets a fresh window, and TakeEvents throws away whatever start-up queued, so each
    // test sees only its own reports. Reports are compared as "Control:kind" words in the order
    // they happened.
    void init() {
        QVERIFY(StartWindow());
        TakeEvents();
    }
    void cleanup() { DestroyMainWindow(); }

    void startUpQueuesNothing() {
        // This test restarts the window itself, because init has already drained the start-up
        // events.
        DestroyMainWindow();
        QVERIFY(StartWindow());
        QCOMPARE(TakeEventWords(), QStringList());
    }

    void inputAreaReportsFocusOnlyNotTyping() {
        // Only focus gain and loss are reported. The typed key, Return, the committed input-method
        // text and the text the program sets all stay silent. Shift+Tab is what takes the focus
        // away.
        QTest::mouseClick(ControlWidget(InputArea), Qt::LeftButton);
        Press(Qt::Key_A);
        Press(Qt::Key_Return);
        // The commit is sent straight to the widget, the way an input method delivers finished
        // text.
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("中文"));
        QApplication::sendEvent(ControlWidget(InputArea), &commit);
        SetControlText(InputArea, "set by the program");
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(TakeEventWords(), QStringList({"InputArea:gained", "InputArea:lost"}));
    }

    void fieldsReportFocusAndEveryTextChange() {
        QTest::mouseClick(ControlWidget(ReferenceField), Qt::LeftButton);
        // Typing "ab" gives one change report per character, so two in all.
        QTest::keyClicks(ControlWidget(ReferenceField), "ab");
        SetControlText(HashField, BusyNotice);
        SetControlText(HashField, BusyNotice); // the same text again still reports
        // Reports come in the order things happened: HashField's changes sit between
        // ReferenceField's typing and its later loss of the focus.
        Press(Qt::Key_Tab);
        QCOMPARE(TakeEventWords(), QStringList({"ReferenceField:gained", "ReferenceField:changed",
                                                "ReferenceField:changed", "HashField:changed",
                                                "HashField:changed", "ReferenceField:lost"}));
        QCOMPARE(GetControlText(HashField), std::string(BusyNotice));
    }

    void buttonsReportClicksOnlyAndLabelsNothing() {
        // Focus set by the program on a button or an option reports nothing, and clicking a label
        // reports nothing either.
        ControlWidget(SaveButton)->setFocus(Qt::TabFocusReason);
        ControlWidget(Sha1Option)->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(ControlWidget(InputLabel), Qt::LeftButton);
        QTest::mouseClick(ControlWidget(KindLabel), Qt::LeftButton);
        QCOMPARE(TakeEventWords(), QStringList());
        // Clicks in this order produce clicked reports in the same order.
        for (int id : {ClearButton, PickFileButton, HomePageButton, SaveButton, CompareButton,
                       Md5Option, Sha1Option, Crc32Option, Sha256Option})
            QTest::mouseClick(ControlWidget(id), Qt::LeftButton);
        QCOMPARE(
            TakeEventWords(),
            QStringList({"ClearButton:clicked", "PickFileButton:clicked", "HomePageButton:clicked",
                         "SaveButton:clicked", "CompareButton:clicked", "Md5Option:clicked",
                         "Sha1Option:clicked", "Crc32Option:clicked", "Sha256Option:clicked"}));
    }

    void pressAndReleaseOffTheButtonIsNoClick() {
        QTest::mousePress(ControlWidget(SaveButton), Qt::LeftButton);
        // The button is released 30 pixels above and to the left of its corner, outside it, so no
        // click is reported.
        QTest::mouseRelease(ControlWidget(SaveButton), Qt::LeftButton, {}, QPoint(-30, -30));
        QCOMPARE(TakeEventWords(), QStringList());
    }

    void optionClicksKeepExactlyOneSelected() {
        const int options[] = {Md5Option, Sha1Option, Crc32Option, Sha256Option};
        // After each click, only the clicked option reads 1 and every other option reads 0.
        for (int clicked : {Sha256Option, Sha1Option, Sha256Option, Crc32Option, Md5Option}) {
            QTest::mouseClick(ControlWidget(clicked), Qt::LeftButton);
            for (int option : options)
                QCOMPARE(GetOptionState(option), option == clicked ? 1 : 0);
        }
        // The reports from the loop are thrown away before the repeat-click checks.
        TakeEvents();
        QTest::mouseClick(ControlWidget(Sha1Option), Qt::LeftButton);
        QCOMPARE(GetOptionState(Md5Option), 0);
        QCOMPARE(GetOptionState(Sha1Option), 1);
        // Clicking the option that is already checked leaves it checked and still reports a click.
        QTest::mouseClick(ControlWidget(Sha1Option), Qt::LeftButton);
        QCOMPARE(GetOptionState(Sha1Option), 1);
        SelectOption(Crc32Option); // the program's choice reports nothing
        QCOMPARE(GetOptionState(Sha1Option), 0);
        QCOMPARE(GetOptionState(Crc32Option), 1);
        QCOMPARE(TakeEventWords(), QStringList({"Sha1Option:clicked", "Sha1Option:clicked"}));
    }

    void clickFromInputAreaReportsTheFocusLossFirst_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<QStringList>("onPress");
        QTest::addColumn<QStringList>("onRelease");
        // A button reports no focus gain of its own, only its click on release. The field row
        // reports a gain on press and nothing on release.
        QTest::newRow("push button") << int(SaveButton) << QStringList({"InputArea:lost"})
                                     << QStringList({"SaveButton:clicked"});
        QTest::newRow("option button") << int(Crc32Option) << QStringList({"InputArea:lost"})
                                       << QStringList({"Crc32Option:clicked"});
        QTest::newRow("field") << int(ReferenceField)
                               << QStringList({"InputArea:lost", "ReferenceField:gained"})
                               << QStringList();
    }
    void clickFromInputAreaReportsTheFocusLossFirst() {
        QFETCH(int, target);
        QFETCH(QStringList, onPress);
        QFETCH(QStringList, onRelease);
        // The first click gives the input area the focus, which is reported and cleared before the
        // press under test.
        QTest::mouseClick(ControlWidget(InputArea), Qt::LeftButton);
        QCOMPARE(TakeEventWords(), QStringList({"InputArea:gained"}));
        // The focus leaves as the button goes down; the click comes as it comes up.
        QTest::mousePress(ControlWidget(target), Qt::LeftButton);
        QCOMPARE(TakeEventWords(), onPress);
        QTest::mouseRelease(ControlWidget(target), Qt::LeftButton);
        QCOMPARE(TakeEventWords(), onRelease);
        // The option was selected only by the click, after the focus report.
        if (target == Crc32Option)
            QCOMPARE(GetOptionState(Crc32Option), 1);
    }

    // Losing the activation to another window reports a loss, and getting it back returns the
    // focus to the input area with a new gain.
    void windowActivationMovesInputAreaFocus() {
        QTest::mouseClick(ControlWidget(InputArea), Qt::LeftButton);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        MainWindowWidget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainWindowWidget()));
        QCOMPARE(TakeEventWords(),
                 QStringList({"InputArea:gained", "InputArea:lost", "InputArea:gained"}));
    }

    void contextMenuFocusIsNoReport() {
        // Opening and closing a popup moves the focus with the popup reason (Qt sends these
        // itself around a context menu); no report, unlike a real loss of the focus.
        QTest::mouseClick(ControlWidget(InputArea), Qt::LeftButton);
        TakeEvents();
        // These are the three controls that report focus, each given a popup-reason focus out and
        // in.
        for (int id : {InputArea, HashField, ReferenceField}) {
            QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
            QApplication::sendEvent(ControlWidget(id), &out);
            QFocusEvent in(QEvent::FocusIn, Qt::PopupFocusReason);
            QApplication::sendEvent(ControlWidget(id), &in);
        }
        QCOMPARE(TakeEventWords(), QStringList());
        // ActiveWindowFocusReason counts as a real loss, so this one does report.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(ControlWidget(InputArea), &out);
        QCOMPARE(TakeEventWords(), QStringList({"InputArea:lost"}));
    }

    // A drop over any control, labels and buttons included, gives one "drop" event.
    void fileDropAnywhereIsOneEventWithThePaths_data() {
        QTest::addColumn<int>("over");
        QTest::newRow("InputArea") << int(InputArea);
        QTest::newRow("label") << int(HashLabel);
        QTest::newRow("HashField") << int(HashField);
        QTest::newRow("ReferenceField") << int(ReferenceField);
        QTest::newRow("push button") << int(CompareButton);
    }
    void fileDropAnywhereIsOneEventWithThePaths() {
        QFETCH(int, over);
        // The names include a space and non-ASCII characters.
        const QString first = QStringLiteral("/tmp/drop test/a b.txt");
        const QString second = QString::fromUtf8("/tmp/文件.bin");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        // The text is set to a file address too, so the drop could be read as text; the checks
        // below show it is not.
        data.setText(QStringLiteral("file:///tmp/drop%20test/a%20b.txt"));
        // The action starts as IgnoreAction, so the Copy check proves the drop set it.
        Qt::DropAction performed = Qt::IgnoreAction;
        QVERIFY(
            DropOnWindow(WindowPointOf(over), data, Qt::CopyAction | Qt::MoveAction, &performed));
        // Accepted as a copy: the source keeps its files.
        QCOMPARE(performed, Qt::CopyAction);

        const std::vector<WindowEvent> events = TakeEvents();
        QCOMPARE(Describe(events), QStringList({"drop"}));
        const DropHandle drop = events.front().dropHandle;
        QCOMPARE(DroppedItemCount(drop), std::size_t(2));
        QCOMPARE(DroppedItemName(drop, 0), std::string("/tmp/drop test/a b.txt"));
        QCOMPARE(DroppedItemName(drop, 1), std::string("/tmp/\xE6\x96\x87\xE4\xBB\xB6.bin"));
        // Index 2 is past the two items and reads as an empty string.
        QCOMPARE(DroppedItemName(drop, 2), std::string());
        ReleaseDrop(drop);
        // After ReleaseDrop, the same handle reads as holding no items.
        QCOMPARE(DroppedItemCount(drop), std::size_t(0));

        // Nothing was inserted as text anywhere.
        QCOMPARE(Shown(InputArea), QStringFromCp936(InputHint));
        QCOMPARE(Shown(HashField), QStringFromCp936(DropHint));
        QCOMPARE(Shown(ReferenceField), QString());
    }

    // The drop list holds the file system's bytes as the drag source's address gives them,
    // whatever their encoding.
    void dropListHoldsTheAddressBytes_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("path");
        // The buffer is zeroed and only size-1 bytes are passed, so the name stays NUL-terminated
        // even if it is truncated.
        char host[256] = {};
        // The machine's own host name, so an address that names this machine counts as local.
        gethostname(host, sizeof host - 1);
        QTest::newRow("GBK name") << QByteArray("file:///tmp/%D6%D0%CE%C4.txt")
                                  << QByteArray("/tmp/\xD6\xD0\xCE\xC4.txt");
        QTest::newRow("UTF-8 name")
            << QByteArray("file:///tmp/%E6%96%87%20a.bin") << QByteArray("/tmp/\xE6\x96\x87 a.bin");
        QTest::newRow("percent sign")
            << QByteArray("file:///tmp/100%25.txt") << QByteArray("/tmp/100%.txt");
        QTest::newRow("localhost")
            << QByteArray("file://localhost/tmp/%B0%A1") << QByteArray("/tmp/\xB0\xA1");
        QTest::newRow("this machine by name")
            << QByteArray("file://") + host + "/tmp/a" << QByteArray("/tmp/a");
        // A file on another host is expected as an item whose name reads empty.
        QTest::newRow("another machine")
            << QByteArray("file://elsewhere.invalid/tmp/a") << QByteArray();
        // An escaped NUL byte also yields an empty name, not a path cut short at the NUL.
        QTest::newRow("NUL byte") << QByteArray("file:///etc/passwd%00.txt") << QByteArray();
    }
    void dropListHoldsTheAddressBytes() {
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, path);
        QMimeData data; // as an XDND source gives it: the address list's own bytes
        // The raw uri-list bytes with a CRLF ending are set directly, so the percent escapes reach
        // the program exactly as a drag source sends them.
        data.setData(QStringLiteral("text/uri-list"), address + "\r\n");
        QVERIFY(DropOnWindow(WindowPointOf(InputArea), data));
        const std::vector<WindowEvent> events = TakeEvents();
        QCOMPARE(Describe(events), QStringList({"drop"}));
        // Even an item whose name reads empty still counts as one item.
        QCOMPARE(DroppedItemCount(events[0].dropHandle), std::size_t(1));
        QCOMPARE(QByteArray::fromStdString(DroppedItemName(events[0].dropHandle, 0)), path);
        ReleaseDrop(events[0].dropHandle);
    }

    void eachDropHasItsOwnList() {
        QMimeData one;
        one.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/one"))});
        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/two"))});
        QVERIFY(DropOnWindow(WindowPointOf(InputArea), one));
        QVERIFY(DropOnWindow(WindowPointOf(KindLabel), two));
        const std::vector<WindowEvent> events = TakeEvents();
        QCOMPARE(Describe(events), QStringList({"drop", "drop"}));
        // Each drop has its own handle, and releasing the first leaves the second still readable.
        QVERIFY(events[0].dropHandle != events[1].dropHandle);
        QCOMPARE(DroppedItemName(events[0].dropHandle, 0), std::string("/tmp/one"));
        QCOMPARE(DroppedItemName(events[1].dropHandle, 0), std::string("/tmp/two"));
        ReleaseDrop(events[0].dropHandle);
        QCOMPARE(DroppedItemName(events[1].dropHandle, 0), std::string("/tmp/two"));
        ReleaseDrop(events[1].dropHandle);
    }

    // Only files are dropped: a drag of text or of web links is refused everywhere, the edits
    // included, and leaves every text as it was.
    void dragsWithoutFilesAreRefusedEverywhere_data() {
        QTest::addColumn<int>("over");
        QTest::addColumn<bool>("link");
        for (int id : {InputArea, HashField, ReferenceField, HashLabel, CompareButton}) {
            // Five controls times two drag kinds make ten rows, named after ControlTable.
            const std::string name(ControlTable[std::size_t(id)].name);
            QTest::newRow((name + " text").c_str()) << id << false;
            QTest::newRow((name + " link").c_str()) << id << true;
        }
    }
    void dragsWithoutFilesAreRefusedEverywhere() {
        QFETCH(int, over);
        QFETCH(bool, link);
        SetControlText(InputArea, "abc");
        QMimeData data;
        if (link)
            data.setUrls({QUrl(QStringLiteral("https://example.com/x"))});
        data.setText(QStringLiteral("xyz"));
        QWindow* window = MainWindowWidget()->windowHandle();
        const QPoint point = WindowPointOf(over);
        // The drag events go to the QWindow, the way the window system delivers them.
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        // Dropped all the same, as a source that ignores the refusal would; the drag ends either
        // way.
        QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        // Neither the enter nor the drop was accepted.
        QVERIFY(!enter.isAccepted());
        QVERIFY(!drop.isAccepted());
        // Every text stays as it was, and nothing is reported.
        QCOMPARE(GetControlText(InputArea), std::string("abc"));
        QCOMPARE(Shown(HashField), QStringFromCp936(DropHint));
        QCOMPARE(Shown(ReferenceField), QString());
        QCOMPARE(TakeEventWords(), QStringList());
    }

    void closeIsAskedNotDone_data() {
        QTest::addColumn<bool>("fromWindowSystem");
        QTest::newRow("close box") << true;
        QTest::newRow("close()") << false;
    }
    void closeIsAskedNotDone() {
        QFETCH(bool, fromWindowSystem);
        if (fromWindowSystem) {
            QCloseEvent close;
            // A close event on the QWindow stands for the window system's close box.
            QApplication::sendEvent(MainWindowWidget()->windowHandle(), &close);
        } else {
            MainWindowWidget()->close();
        }
        // Both routes give one "close" report, yet the window still exists and is still shown.
        QCOMPARE(TakeEventWords(), QStringList({"close"}));
        QVERIFY(MainWindowWidget() != nullptr);
        QVERIFY(MainWindowWidget()->isVisible());
    }

    void workerCallsAreCarriedOutWhileTheUiThreadWaits() {
        std::string readBack;
        int md5State = -1;
        // The lambda captures by reference, and these locals are read only after join.
        std::thread worker([&] {
            SetControlText(InputArea, FileDescription("\r"));
            readBack = GetControlText(InputArea);
            md5State = GetOptionState(Md5Option);
            SetControlText(HashField, "900150983CD24FB0D6963F7D28E17F72");
        });
        // The UI thread sits in the event wait; each call is carried out there, and the last
        // one's report ends the wait.
        const WindowEvent event = WaitEvent();
        worker.join();
        // Only the HashField change is returned: setting InputArea's text reports nothing.
        QCOMPARE(Describe({event}), QStringList({"HashField:changed"}));
        // The lone "\r" written by the worker reads back as "\r\n".
        QCOMPARE(readBack, FileDescription("\r\n"));
        // The worker sees Md5Option in its start-up state, selected.
        QCOMPARE(md5State, 1);
        // The widget itself holds the text the worker set.
        QCOMPARE(Control<QLineEdit>(HashField)->text(),
                 QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    }

    void workerCallsAfterTheWindowIsGoneChangeNothing() {
        DestroyMainWindow();
        // state is atomic because the worker writes it while the UI thread polls it; text is read
        // only after join.
        std::atomic<int> state{-1};
        std::string text = "unread";
        std::thread worker([&] {
            SetControlText(HashField, "late");
            text = GetControlText(HashField);
            state = GetOptionState(Md5Option);
        });
        // QTRY_COMPARE keeps the UI thread handling events while it polls, so the worker's calls
        // return even with no window.
        QTRY_COMPARE(state.load(), 0);
        worker.join();
        QCOMPARE(text, std::string());
    }
};

// QTEST_MAIN runs each private slot as a test, and the moc include supplies this class's
// meta-object code.
QTEST_MAIN(ReportsTest)
#include "tst_reports.moc"

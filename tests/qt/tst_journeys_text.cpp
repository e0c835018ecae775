// Journeys of typed text through the real window and the real core: typing, leaving InputArea,
// the clear and home-page buttons, a large pasted text, the report saved through the real save
// dialog and the comparison's message box.

#include "QtTestSupport.h"
#include "TestHomePage.h"

#include "actions/InputAreaDigest.h"
#include "app/Dispatch.h"

#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

using namespace qttest;

namespace {

const QString Md5OfAbc = QStringLiteral("900150983CD24FB0D6963F7D28E17F72");

// Builds the array from pointer and length rather than from a terminated string, because a
// string_view need not end in a zero byte; the caption constants pass through here.
QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The control's text as raw bytes, not as a QString, so the checks see the CP936 encoding and the
// CR LF line breaks that InputArea keeps.
QByteArray InputAreaBytes() {
    return QByteArray::fromStdString(GetControlText(InputArea));
}

// Clicks into InputArea, replaces its text by typing, and clicks into ReferenceField.
void TypeTextAndLeave(const QStringList& pieces) {
    // SelectAll makes the typed pieces replace the hint or any earlier text instead of being
    // appended to it.
    Click(InputArea);
    SelectAll();
    Type(pieces);
    // Leaving InputArea is what starts the digest, and DispatchPending hands the queued window
    // events to the core, so HashField is up to date when the caller checks it.
    Click(ReferenceField);
    DispatchPending();
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that can't be opened yields "(missing)", so the QCOMPARE that follows fails with a
    // readable value instead of an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    return file.readAll();
}

} // namespace

class TextJourneys : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        PreparePlatform(0, nullptr);
        // No browser may ever start from these tests.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");
    }
    // ForgetLastSeenInput clears the record of the last digested text, which several tests rely on
    // because they type "abc" again and expect it to count as new.
    void init() {
        ForgetLastSeenInput();
        // Empties the recorder so each test sees only the addresses it opened itself.
        urls.opened.clear();
        QVERIFY(StartWindow());
        DispatchPending();
    }
    // Each test gets a new window from init, so nothing typed or selected carries over.
    void cleanup() { DestroyMainWindow(); }
    void cleanupTestCase() {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // When "known" is empty only ExpectedDigest is checked; otherwise the shown digest must also
    // equal that fixed value.
    void typedTextIsDigestedOnLeavingInputArea_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("known");
        // MD5 is the selected kind when the window starts, and the keyboard tests check this too,
        // so this row's click changes nothing.
        QTest::newRow("abc MD5") << int(Md5Option) << QStringList{"abc"} << QByteArray("abc")
                                 << Md5OfAbc;
        QTest::newRow("abc SHA1") << int(Sha1Option) << QStringList{"abc"} << QByteArray("abc")
                                  << QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D");
        QTest::newRow("abc CRC32") << int(Crc32Option) << QStringList{"abc"} << QByteArray("abc")
                                   << QStringLiteral("352441C2");
        QTest::newRow("abc SHA256")
            << int(Sha256Option) << QStringList{"abc"} << QByteArray("abc")
            << QStringLiteral("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
        QTest::newRow("Chinese SHA256 over its CP936 bytes")
            << int(Sha256Option) << QStringList{QString::fromUtf8("中文")}
            << QByteArray("\xD6\xD0\xCE\xC4")
            << QStringLiteral("9485702C85D23D7480E5B7D215E75D3A4CB0196265A5959C718288255553EB23");
        QTest::newRow("Chinese over its CP936 bytes")
            << int(Md5Option) << QStringList{QString::fromUtf8("中文")}
            << QByteArray("\xD6\xD0\xCE\xC4") << QStringLiteral("BCCE109775E8E1972E9F5FCDA3E12895");
        // Return typed into InputArea is kept as CR LF, so "a", Return, "b" becomes the five bytes
        // a\r\nb; there is no fixed digest for such rows.
        QTest::newRow("Return is CR LF") << int(Md5Option) << QStringList{"a", "<Return>", "b"}
                                         << QByteArray("a\r\nb") << QString();
        QTest::newRow("Tab is typed")
            << int(Sha1Option) << QStringList{"a", "<Tab>", "b"} << QByteArray("a\tb") << QString();
        QTest::newRow("a single space")
            << int(Crc32Option) << QStringList{" "} << QByteArray(" ") << QString();
        // The expected bytes come from Cp936Bytes over the whole text with CR LF written out, not
        // from a literal.
        QTest::newRow("mixed lines")
            << int(Sha1Option) << QStringList{"Velorin ", QString::fromUtf8("哈希值"),
                                              "<Return>", QString::fromUtf8("第二行，"),
                                              "2",        "<Return>"}
            << Cp936Bytes(QString::fromUtf8("Velorin 哈希值\r\n第二行，2\r\n")) << QString();
    }
    void typedTextIsDigestedOnLeavingInputArea() {
        QFETCH(int, option);
        QFETCH(QStringList, pieces);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, known);
        // The kind is chosen before typing, so the focus loss in TypeTextAndLeave digests with it.
        Click(option);
        TypeTextAndLeave(pieces);
        // Checks the stored bytes first, so a digest mismatch can't hide a wrong encoding.
        QCOMPARE(InputAreaBytes(), bytes);
        QCOMPARE(Shown(HashField), ExpectedDigest(option, bytes));
        if (!known.isEmpty())
            QCOMPARE(Shown(HashField), known);
    }

    void focusMovesWithoutANewTextComputeNothing() {
        // The hint is never digested, however often the focus passes through.
        for (int round = 0; round < 2; ++round) {
            Click(InputArea);
            Click(ReferenceField);
            DispatchPending();
        }
        // Two passes through InputArea leave HashField showing the drop hint, exactly as at start.
        QCOMPARE(Shown(HashField), QStringFromCp936(DropHint));
        // Nor is the same text twice: the kind chosen later waits for a new text.
        TypeTextAndLeave({"abc"});
        // SHA1 is selected and InputArea is visited again, but its text is still "abc", so the MD5
        // digest stays.
        Click(Sha1Option);
        Click(InputArea);
        Click(ReferenceField);
        DispatchPending();
        QCOMPARE(Shown(HashField), Md5OfAbc);
        // Only a changed text is digested, now with SHA1.
        TypeTextAndLeave({"abcd"});
        QCOMPARE(Shown(HashField), ExpectedDigest(Sha1Option, "abcd"));
    }

    void clickOnAnOptionDigestsWithTheKindSelectedBefore() {
        Click(InputArea);
        SelectAll();
        Type({"abc"});
        Click(Crc32Option); // the focus leaves InputArea before the option is selected
        DispatchPending();
        // The focus loss runs before the click selects CRC32, so the digest shown is MD5, yet
        // CRC32 ends up selected for the next text.
        QCOMPARE(Shown(HashField), Md5OfAbc);
        QCOMPARE(GetOptionState(Crc32Option), 1);
        TypeTextAndLeave({"abc!"});
        QCOMPARE(Shown(HashField), ExpectedDigest(Crc32Option, "abc!"));
    }

    void clearEmptiesTheFieldsAndTheSameTextIsDigestedAgain() {
        TypeTextAndLeave({"abc"});
        Type({"900150983cd24fb0d6963f7d28e17f72"}); // into ReferenceField, which has the focus
        Click(Sha1Option);
        // Clear empties all three fields, including the reference typed at 157, while SHA1 stays
        // selected.
        Click(ClearButton);
        DispatchPending();
        QCOMPARE(Shown(InputArea), QString());
        QCOMPARE(Shown(HashField), QString());
        QCOMPARE(Shown(ReferenceField), QString());
        // Typing "abc" again after Clear gives a new digest, now with SHA1.
        TypeTextAndLeave({"abc"});
        QCOMPARE(Shown(HashField), ExpectedDigest(Sha1Option, "abc"));
    }

    void clearClickedFromInputAreaDigestsFirstThenEmpties() {
        Click(InputArea);
        SelectAll();
        Type({"new text"});
        // Clicking Clear while InputArea has the focus first digests "new text" on the focus loss,
        // then empties the fields.
        Click(ClearButton);
        DispatchPending();
        QCOMPARE(Shown(InputArea), QString());
        QCOMPARE(Shown(HashField), QString());
        // The cleared text was seen: typing it again is a new text once more.
        TypeTextAndLeave({"new text"});
        QCOMPARE(Shown(HashField), ExpectedDigest(Md5Option, "new text"));
    }

    void homePageButtonOpensTheProductAddress() {
        Click(HomePageButton);
        DispatchPending();
        // Exactly one address reached the recorder, the one from the test's home-page macro; no
        // browser was started.
        QCOMPARE(urls.opened, QList<QUrl>{QUrl(QStringLiteral(VELORIN_TEST_HOME_PAGE))});
        QCOMPARE(Shown(HashField), QStringFromCp936(DropHint)); // nothing else happens
    }

    // A pasted text of 500 KB is taken whole and digested when InputArea loses the focus; the
    // time the UI thread spends dispatching that report is printed.
    void pastedTextOf500KbIsTakenWholeAndDigested() {
        const QString line = QString::fromUtf8("Velorin 哈希值计算工具 0123456789 abcdefghij\n");
        QString text;
        // With a line of B CP936 bytes the loop stops at the first n lines for which B*(n+1)
        // reaches 512000 and keeps those n lines. At 45 bytes per line that is 11377 lines, 511965
        // bytes, which the CR LF replacement below raises to 523342.
        while (Cp936Bytes(line).size() * (text.size() / line.size() + 1) < 500 * 1024)
            text += line;
        QByteArray bytes = Cp936Bytes(text);
        // Each line break is stored as CR LF in InputArea, so the expected bytes gain one byte per
        // line.
        bytes.replace("\n", "\r\n");
        QVERIFY(bytes.size() >= 500 * 1024);
        // The clipboard holds the QString with plain line feeds; the conversion happens inside
        // InputArea.
        QGuiApplication::clipboard()->setText(text);

        Click(InputArea);
        // Ctrl+A then Ctrl+V replace the whole content by the paste in one step.
        QTest::keyClick(ControlWidget(InputArea), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(ControlWidget(InputArea), Qt::Key_V, Qt::ControlModifier);
        // A raw mouse click instead of Click, so the events stay queued and TakeEvents can collect
        // them undispatched.
        QTest::mouseClick(ControlWidget(ReferenceField), Qt::LeftButton);
        const std::vector<WindowEvent> events = TakeEvents();
        QCOMPARE(Describe(events), QStringList({"InputArea:lost", "ReferenceField:gained"}));
        QElapsedTimer timer;
        timer.start();
        // Only InputArea's focus loss is dispatched and timed, because it is the event that
        // carries the digest of the large text.
        DispatchEvent(events.front());
        const qint64 nanoseconds = timer.nsecsElapsed();
        qInfo("dispatch of InputArea's focus loss with %lld bytes: %.2f ms",
              static_cast<long long>(bytes.size()), nanoseconds / 1e6);

        // Comparing the sizes first gives a short message on mismatch; QVERIFY on the full bytes
        // avoids printing half a megabyte.
        QCOMPARE(InputAreaBytes().size(), bytes.size());
        QVERIFY(InputAreaBytes() == bytes);
        QCOMPARE(Shown(HashField), ExpectedDigest(Md5Option, bytes));
    }

    // allFiles picks the next entry in the dialog's type list; the second row shows that under the
    // text filter a name already ending in .txt still gets .txt added.
    void reportSavedThroughTheSaveDialog_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<bool>("allFiles");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QByteArray>("caption");
        QTest::newRow("txt pair adds .txt")
            << int(Md5Option) << QStringList{"abc"} << false << QStringLiteral("report")
            << QStringLiteral("report.txt") << Bytes(Md5Caption);
        QTest::newRow("txt pair adds .txt again")
            << int(Sha1Option) << QStringList{QString::fromUtf8("中文"), "<Return>", "b"} << false
            << QStringLiteral("r.txt") << QStringLiteral("r.txt.txt") << Bytes(Sha1Caption);
        QTest::newRow("all files keeps the name")
            << int(Crc32Option) << QStringList{"x", "<Return>", "<Return>", "y"} << true
            << QString::fromUtf8("报告") << QString::fromUtf8("报告") << Bytes(Crc32Caption);
    }
    void reportSavedThroughTheSaveDialog() {
        QFETCH(int, option);
        QFETCH(QStringList, pieces);
        QFETCH(bool, allFiles);
        QFETCH(QString, typedName);
        QFETCH(QString, savedName);
        QFETCH(QByteArray, caption);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Click(option);
        TypeTextAndLeave(pieces);
        // The digest is hexadecimal, so Latin-1 gives its exact bytes for building the expected
        // file.
        const QByteArray digest = Shown(HashField).toLatin1();

        QString title;
        // The callback runs on the modal dialog that appears during Click(SaveButton); answered
        // and leftOpen count how many were handled and how many stayed open.
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            if (allFiles) {
                // "fileTypeCombo" is the object name of the type list inside Qt's own file dialog.
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                QVERIFY(types);
                QTest::keyClick(types, Qt::Key_Down);
            }
            QLineEdit* name = FileNameBox(dialog);
            QVERIFY(name);
            // Pasted whole, as typing a path key by key lets the dialog's completion wander.
            name->setText(folder.filePath(typedName));
            QTest::keyClick(name, Qt::Key_Return);
        });
        Click(SaveButton);
        DispatchPending();
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(answerer.leftOpen(), 0);
        QCOMPARE(title, QStringFromCp936(SaveDialogTitle));
        // The folder holds exactly one file, with the name the filter produced.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{savedName});

        // Expected layout: the string-source caption, the input bytes, CR LF, the kind's caption,
        // then the digest.
        const QByteArray expected =
            Bytes(StringSourceCaption) + InputAreaBytes() + "\r\n" + caption + digest;
        QCOMPARE(FileBytes(folder.filePath(savedName)), expected);
        if (option == Md5Option)
            QCOMPARE(expected.size(), 58);
    }

    // The rows show the comparison ignores letter case but not a leading blank or a 0x prefix;
    // with no digest and no reference no message box appears at all.
    void comparisonMessages_data() {
        QTest::addColumn<bool>("digestFirst");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString congratulations = QStringFromCp936(CongratulationsTitle);
        const QString attention = QStringFromCp936(AttentionTitle);
        const QString same = QStringFromCp936(SameDigestText);
        const QString different = QStringFromCp936(DifferentDigestText);
        QTest::newRow("lower case") << true << Md5OfAbc.toLower() << congratulations << same;
        QTest::newRow("mixed case") << true << QStringLiteral("900150983Cd24Fb0D6963f7d28E17F72")
                                    << congratulations << same;
        QTest::newRow("blank before")
            << true << QLatin1Char(' ') + Md5OfAbc << attention << different;
        QTest::newRow("0x prefix")
            << true << QStringLiteral("0x") + Md5OfAbc << attention << different;
        QTest::newRow("no reference")
            << true << QString() << attention << QStringFromCp936(ReferenceMissingText);
        QTest::newRow("fresh start, no reference") << false << QString() << QString() << QString();
        QTest::newRow("fresh start, a reference") << false << Md5OfAbc << attention << different;
    }
    void comparisonMessages() {
        QFETCH(bool, digestFirst);
        QFETCH(QString, reference);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (digestFirst)
            TypeTextAndLeave({"abc"});
        Click(ReferenceField);
        Type({reference});

        QString shownTitle, shownText;
        // These start values differ from what a shown box reports, and they are only checked when
        // a box is expected.
        qsizetype buttons = -1;
        QMessageBox::Icon icon = QMessageBox::Warning;
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            shownTitle = box->windowTitle();
            shownText = box->text();
            buttons = box->buttons().size();
            icon = box->icon();
            // Clicking Ok closes the box, which leftOpen then confirms.
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        Click(CompareButton);
        DispatchPending();
        // An empty title means no box was expected, so the answerer must not have run.
        QCOMPARE(answerer.answered(), title.isEmpty() ? 0 : 1);
        QCOMPARE(answerer.leftOpen(), 0);
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownText, text);
        if (!title.isEmpty()) {
            QCOMPARE(buttons, qsizetype(1));
            QCOMPARE(icon, QMessageBox::NoIcon);
        }
        QCOMPARE(Shown(ReferenceField), reference); // the comparison changes no text
    }

  private:
    // Receives the http and https addresses that QDesktopServices would open, through its "open"
    // slot registered in initTestCase.
    UrlRecorder urls;
};

QTEST_MAIN(TextJourneys)
#include "tst_journeys_text.moc"

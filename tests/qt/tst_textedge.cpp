// Texts crossing the widget edge: code page 936 in and out, "?" for what it cannot hold, the
// input area's line breaks, and the program's named texts as a reader sees them.

#include "QtTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace qttest;

// Each test runs against a fresh main window: init starts one and fails the test if it cannot, and
// cleanup destroys it, so texts set in one row never carry into the next.
class TextEdgeTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { PreparePlatform(0, nullptr); }
    void init() { QVERIFY(StartWindow()); }
    void cleanup() { DestroyMainWindow(); }

    // Each row gives the code page 936 bytes to set, the text the control must show for them, and
    // the control id; the test requires the bytes to read back unchanged.
    void textsRoundTripThroughEveryKind_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("cp936");
        QTest::addColumn<QString>("shown");
        const QByteArray chinese("\xD6\xD0\xCE\xC4"); // 中文
        // Each listed control gets the same two-character Chinese text, and the row is named after
        // that control's entry in ControlTable, so a failure names the control.
        for (int id : {InputArea, HashField, ReferenceField, SaveButton, HashLabel, Sha1Option})
            QTest::newRow(std::string(ControlTable[std::size_t(id)].name).c_str())
                << id << chinese << QString::fromUtf8("中文");
        QTest::newRow("digits") << int(HashField) << QByteArray("0A1B2C3D")
                                << QStringLiteral("0A1B2C3D");
        QTest::newRow("full-width punctuation")
            << int(ReferenceField) << QByteArray("\xA3\xBA\xA1\xA3") << QString::fromUtf8("：。");
        // A single byte 0x80 must show as the euro sign and read back as that one byte, not as a
        // two-byte code.
        QTest::newRow("euro sign")
            << int(HashField) << QByteArray("\x80") << QString::fromUtf8("€");
        // An empty text must show as an empty string and read back as no bytes at all.
        QTest::newRow("empty") << int(InputArea) << QByteArray() << QString();
    }
    void textsRoundTripThroughEveryKind() {
        QFETCH(int, id);
        QFETCH(QByteArray, cp936);
        QFETCH(QString, shown);
        // The bytes go in through SetControlText and come back out through GetControlText, with
        // Shown checking the widget's own text in between; that is both directions of the edge in
        // one row.
        SetControlText(id, cp936.toStdString());
        QCOMPARE(Shown(id), shown);
        QCOMPARE(QByteArray::fromStdString(GetControlText(id)), cp936);
    }

    // The other tests compare with the named texts as this edge converts them; here a few are
    // checked against their own spelling, both through a control and by glibc's converter.
    void namedTextsReadAsWritten_data() {
        // Each named constant's bytes are paired with the UTF-8 spelling that the row writes out
        // by hand.
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<QString>("written");
        const auto row = [](const char* name, std::string_view named, const char* written) {
            QTest::newRow(name) << QByteArray(named.data(), qsizetype(named.size()))
                                << QString::fromUtf8(written);
        };
        // The title literal is joined to VELORIN_PROJECT_VERSION at compile time, so the row
        // expects the build's version text at the end of the title.
        row("MainWindowTitle", MainWindowTitle, "Velorin哈希值计算工具" VELORIN_PROJECT_VERSION);
        row("InputHint", InputHint, "如果要计算字符串哈希值请直接写在这里");
        row("BusyNotice", BusyNotice, "正在计算哈希值，请稍候。。。");
        row("SingleFileNotice", SingleFileNotice, "注意：本程序只支持单文件拖放验证哈希值！");
        row("Md5Caption", Md5Caption, "哈希值(MD5)：");
    }
    void namedTextsReadAsWritten() {
        QFETCH(QByteArray, named);
        QFETCH(QString, written);
        // The named bytes must show as the written text, and converting the written text with
        // Cp936Bytes must give the named bytes back, so both directions agree.
        SetControlText(HashField, named.toStdString());
        QCOMPARE(Shown(HashField), written);
        QCOMPARE(Cp936Bytes(written), named);
    }

    void whatCodePage936CannotHoldReadsAsQuestionMarks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("read");
        // The emoji is a surrogate pair in QString, yet it reads back as one "?", so the
        // replacement is made per character and not per UTF-16 unit.
        QTest::newRow("emoji") << QString::fromUtf8("a😀b") << QByteArray("a?b");
        // Only the Hangul character is replaced; the Chinese characters around it keep their
        // two-byte codes.
        QTest::newRow("Hangul") << QString::fromUtf8("中한文") << QByteArray("\xD6\xD0?\xCE\xC4");
        QTest::newRow("two in a row") << QString::fromUtf8("😀😀") << QByteArray("??");
    }
    void whatCodePage936CannotHoldReadsAsQuestionMarks() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, read);
        // The text is typed straight into the widget, past SetControlText, so only the reading
        // direction is tested, first for the reference field and then for the input area.
        Control<QLineEdit>(ReferenceField)->setText(typed);
        QCOMPARE(QByteArray::fromStdString(GetControlText(ReferenceField)), read);
        Control<QPlainTextEdit>(InputArea)->setPlainText(typed);
        QCOMPARE(QByteArray::fromStdString(GetControlText(InputArea)), read);
    }

    // Only the box's paragraph breaks are converted before code page 936: a no-break space or a
    // line separator is a character it cannot hold, as for the Windows program.
    void inputAreaGivesItsCharactersAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("read");
        QTest::newRow("no-break space") << QString::fromUtf8("a\u00A0b") << QByteArray("a?b");
        QTest::newRow("line separator") << QString::fromUtf8("a\u2028b") << QByteArray("a?b");
        // Both the paragraph separator U+2029 and a plain "\n" must read back as CRLF.
        QTest::newRow("paragraph breaks")
            << QString::fromUtf8("a\u2029b\nc") << QByteArray("a\r\nb\r\nc");
    }
    void inputAreaGivesItsCharactersAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, read);
        // The same text is put in twice, once by setPlainText and once through the clipboard, and
        // both must read back the same bytes.
        auto* area = Control<QPlainTextEdit>(InputArea);
        area->setPlainText(typed);
        QCOMPARE(QByteArray::fromStdString(GetControlText(InputArea)), read);
        // Pasted as the user pastes it.
        area->clear();
        QApplication::clipboard()->setText(typed);
        area->paste();
        QCOMPARE(QByteArray::fromStdString(GetControlText(InputArea)), read);
    }

    void inputAreaLineBreaks_data() {
        QTest::addColumn<QByteArray>("set");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("read");
        // A lone CR, a lone LF and a CRLF pair each show as one "\n" and each read back as CRLF.
        QTest::newRow("CR") << QByteArray("a\rb") << QStringLiteral("a\nb") << QByteArray("a\r\nb");
        QTest::newRow("LF") << QByteArray("a\nb") << QStringLiteral("a\nb") << QByteArray("a\r\nb");
        QTest::newRow("CRLF") << QByteArray("a\r\nb") << QStringLiteral("a\nb")
                              << QByteArray("a\r\nb");
        // LF followed by CR is not a CRLF pair, so it counts as two breaks: two "\n" shown and two
        // CRLF read.
        QTest::newRow("LF CR is two breaks")
            << QByteArray("a\n\rb") << QStringLiteral("a\n\nb") << QByteArray("a\r\n\r\nb");
        QTest::newRow("trailing break")
            << QByteArray("a\r") << QStringLiteral("a\n") << QByteArray("a\r\n");
        // The break between path and description is rewritten to CRLF while the code page 936
        // bytes after it pass through unchanged.
        QTest::newRow("file description")
            << QByteArray("/tmp/x\r\xCE\xC4\xBC\xFE\xB4\xF3\xD0\xA1\xA3\xBA"
                          "3")
            << QString::fromUtf8("/tmp/x\n文件大小：3")
            << QByteArray("/tmp/x\r\n\xCE\xC4\xBC\xFE\xB4\xF3\xD0\xA1\xA3\xBA"
                          "3");
    }
    void inputAreaLineBreaks() {
        QFETCH(QByteArray, set);
        QFETCH(QString, shown);
        QFETCH(QByteArray, read);
        SetControlText(InputArea, set.toStdString());
        QCOMPARE(Control<QPlainTextEdit>(InputArea)->toPlainText(), shown);
        QCOMPARE(QByteArray::fromStdString(GetControlText(InputArea)), read);
    }

    void largeTextsAreTakenWhole() {
        // 600 * 1024 = 614400 bytes; only the lengths are compared, so this checks that neither
        // control cuts the text short.
        const std::string big(600 * 1024, 'x');
        SetControlText(InputArea, big);
        QCOMPARE(GetControlText(InputArea).size(), big.size());
        SetControlText(HashField, big);
        QCOMPARE(GetControlText(HashField).size(), big.size());
    }
};

QTEST_MAIN(TextEdgeTest)
#include "tst_textedge.moc"

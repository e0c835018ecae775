// The main window as start-up leaves it: place, size, flags, title and the fifteen controls.

#include "QtTestSupport.h"

#include "platform/qt/MainWindow.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

using namespace qttest;

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { PreparePlatform(0, nullptr); }
    void init() { QVERIFY(StartWindow()); }
    void cleanup() { DestroyMainWindow(); }

    // The client size must equal both the minimum and the maximum size, which is what stops the
    // window from being resized. All three are checked against the tests' own table rather than
    // the program's.
    void windowHasFixedClientSizeAndTitle() {
        const WindowTable table = ReadWindowTable();
        QWidget* window = MainWindowWidget();
        QCOMPARE(window->size(), table.client);
        QCOMPARE(window->minimumSize(), table.client);
        QCOMPARE(window->maximumSize(), table.client);
        QCOMPARE(window->windowTitle(), table.title);
        QVERIFY(window->isVisible());
        // This checks the application-wide icon, the one the window shows when it has no icon of
        // its own.
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    // The icon theme's sizes, 16 to 256 px: each one a picture of its own, never one scaled up.
    void windowIconHoldsEverySize_data() {
        QTest::addColumn<int>("side");
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(side))) << side;
    }
    void windowIconHoldsEverySize() {
        // Each row needs its size in availableSizes, so a picture must exist at that exact side.
        // The pixmap must then come back at exactly side by side pixels.
        QFETCH(int, side);
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(side, side)));
        QCOMPARE(icon.pixmap(QSize(side, side)).size(), QSize(side, side));
        // A screen at scale 2 asks for twice the pixels.
        if (side <= 128)
            QCOMPARE(icon.pixmap(QSize(side, side), 2.0).size(), QSize(2 * side, 2 * side));
    }

    // The minimise and close hints must be set, the maximise hint must be absent, and stays-on-top
    // must be set on the widget and also on its QWindow handle.
    void windowHasMinimiseAndCloseOnlyAndStaysOnTop() {
        QWidget* window = MainWindowWidget();
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        // The window system was told too, without the window being recreated or hidden.
        QVERIFY(window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window->isVisible());
    }

    void windowIsCentredAndCutToTheScreen_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("client");
        // Every expected rect follows from one rule these rows share. The outer rectangle is the
        // 320x191 client plus the frame margins; it is centred in the screen with halves rounded
        // down and cut to the screen, and the client is that rectangle minus the margins. Here,
        // with no frame: x=(800-320)/2=240 and y=(600-191)/2=204.5, so 204.
        QTest::newRow("no frame") << QRect(0, 0, 800, 600) << QMargins()
                                  << QRect(240, 204, 320, 191);
        // The outer size is 322x212, so x=(1024-322)/2+1=352 and y=(768-212)/2+20=298.
        QTest::newRow("title bar")
            << QRect(0, 0, 1024, 768) << QMargins(1, 20, 1, 1) << QRect(352, 298, 320, 191);
        // The screen's own left edge is added: the outer size 328x219 gives (800-328)/2=236 and
        // (600-219)/2=190.5, so 190.
        QTest::newRow("second screen") << QRect(1024, 0, 800, 600) << QMargins(4, 24, 4, 4)
                                       << QRect(1024 + 236 + 4, 190 + 24, 320, 191);
        // The 324-pixel outer width does not fit 300 pixels, so it is cut to 300 and the client to
        // 296, starting at the left margin 2. The height still centres: (600-213)/2=193.
        QTest::newRow("narrow screen")
            << QRect(0, 0, 300, 600) << QMargins(2, 20, 2, 2) << QRect(2, 193 + 20, 296, 191);
        // A screen 150 pixels high cuts the client to 150-22=128 and puts it at the top margin.
        // The width still centres: (800-324)/2+2=240.
        QTest::newRow("low screen")
            << QRect(0, 0, 800, 150) << QMargins(2, 20, 2, 2) << QRect(238 + 2, 20, 320, 128);
    }
    void windowIsCentredAndCutToTheScreen() {
        QFETCH(QRect, screen);
        QFETCH(QMargins, frame);
        QFETCH(QRect, client);
        // MainWindowClientRect is only a calculation here; no window is moved.
        QCOMPARE(MainWindowClientRect(screen, frame), client);
    }

    // Rows of the tests' own table of the window, never of the program's control table.
    void controlsAreThoseOfTheWindowTable_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        const WindowTable table = ReadWindowTable();
        // If the tests' table and ControlCount disagree, the data function fails and so does every
        // row.
        QCOMPARE(table.controls.size(), ControlCount);
        for (const TableControl& control : table.controls)
            QTest::newRow(qPrintable(control.name))
                << control.id << control.kind << control.place << control.text;
    }
    void controlsAreThoseOfTheWindowTable() {
        QFETCH(int, id);
        QFETCH(QString, kind);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        // ControlWidget maps an id to its widget; a null result means no widget exists for that
        // id.
        QWidget* control = ControlWidget(id);
        QVERIFY(control != nullptr);
        // Each control is a direct child of the main window, so its geometry is in the window's
        // client coordinates.
        QCOMPARE(control->parentWidget(), MainWindowWidget());
        QCOMPARE(control->geometry(), place);
        QVERIFY(control->isVisible());
        // Shown reads the text as it is displayed, and it must match the table's text.
        QCOMPARE(Shown(id), text);
        if (kind == "richedit") {
            auto* edit = qobject_cast<QPlainTextEdit*>(control);
            QVERIFY(edit);
            QVERIFY(!edit->isReadOnly());
            // With tabChangesFocus off, a Tab key is typed into the text. The TabFocus policy
            // still lets Tab from another control land here.
            QVERIFY(!edit->tabChangesFocus());
            QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
            QVERIFY(control->focusPolicy() & Qt::TabFocus);
        } else if (kind == "edit") {
            auto* edit = qobject_cast<QLineEdit*>(control);
            QVERIFY(edit);
            // HashField is the only read-only field.
            QCOMPARE(edit->isReadOnly(), id == HashField);
            // Read-only or not, a field takes the focus by click and by Tab.
            QCOMPARE(control->focusPolicy(), Qt::StrongFocus);
        } else if (kind == "button") {
            auto* button = qobject_cast<QPushButton*>(control);
            QVERIFY(button);
            // PickFileButton alone is the default button. autoDefault is off on every button, so a
            // button that has the focus does not become the default as well.
            QCOMPARE(button->isDefault(), id == PickFileButton);
            QVERIFY(!button->autoDefault());
            QCOMPARE(control->focusPolicy(), Qt::StrongFocus);
        } else if (kind == "option") {
            auto* option = qobject_cast<QRadioButton*>(control);
            QVERIFY(option);
            QCOMPARE(option->isChecked(), id == Md5Option);
            // The whole text is readable within the fixed width.
            QStyleOptionButton look;
            // The style option is filled from the radio button's own state and text.
            // subElementRect then returns the space the style actually lays the text into.
            look.initFrom(option);
            look.text = option->text();
            const QRect room =
                option->style()->subElementRect(QStyle::SE_RadioButtonContents, &look, option);
            // On failure, the message gives the width that was available.
            QVERIFY2(QFontMetrics(option->font()).horizontalAdvance(option->text()) <= room.width(),
                     qPrintable(QString::number(room.width())));
            QVERIFY(control->focusPolicy() & Qt::ClickFocus);
        } else {
            // Any kind other than the four handled above must be a label, or this comparison
            // fails.
            QCOMPARE(kind, QStringLiteral("label"));
            auto* label = qobject_cast<QLabel*>(control);
            QVERIFY(label);
            // PlainText means a label's text is never read as rich-text markup.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(control->focusPolicy(), Qt::NoFocus);
        }
    }

    // The font the control really gets, with no fallback to another font, has a glyph for every
    // character of its text: a missing CJK font would show boxes.
    void theFontUsedDrawsEveryText_data() { controlsAreThoseOfTheWindowTable_data(); }
    void theFontUsedDrawsEveryText() {
        QFETCH(int, id);
        QFETCH(QString, text);
        QWidget* control = ControlWidget(id);
        QVERIFY(control != nullptr);
        // QFontInfo reports the font actually resolved. Rebuilding it from that family and pixel
        // size, with NoFontMerging, stops Qt borrowing glyphs from other fonts, so inFontUcs4
        // tests that one family alone.
        const QFontInfo used(control->font());
        QFont exact(used.family());
        exact.setPixelSize(used.pixelSize());
        exact.setStyleStrategy(QFont::NoFontMerging);
        // If the exact font resolved to another family, the glyph checks would be testing a
        // substitute.
        QCOMPARE(QFontInfo(exact).family(), used.family());
        const QFontMetrics metrics(exact);
        // toUcs4 hands each character over as one code point, so one outside the Basic
        // Multilingual Plane is not split into two surrogates.
        for (const char32_t character : text.toUcs4())
            QVERIFY2(metrics.inFontUcs4(character),
                     qPrintable(QStringLiteral("%1 lacks U+%2")
                                    .arg(used.family())
                                    .arg(static_cast<uint>(character), 4, 16, QChar('0'))));
    }

    void noControlHasTheFocusAfterStartUp() {
        QVERIFY(MainWindowWidget()->isActiveWindow());
        // ControlOfWidget returns -1 when the focus widget is no control at all.
        QCOMPARE(ControlOfWidget(QApplication::focusWidget()), -1);
        // Losing and regaining activation does not hand the focus to a control either.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        MainWindowWidget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainWindowWidget()));
        QCOMPARE(ControlOfWidget(QApplication::focusWidget()), -1);
        // The whole activation cycle queued no report at all.
        QVERIFY(TakeEvents().empty());
    }

    void theFontIsAt12Pixels() {
        QCOMPARE(QFontInfo(ControlWidget(InputArea)->font()).pixelSize(), 12);
    }

    void destroyedWindowLeavesNoControls() {
        // After DestroyMainWindow, the window and every id in 0..ControlCount-1 map to nullptr.
        DestroyMainWindow();
        QVERIFY(MainWindowWidget() == nullptr);
        for (int id = 0; id < ControlCount; ++id)
            QVERIFY(ControlWidget(id) == nullptr);
        // Operations on controls that are gone change nothing and read as nothing.
        SetControlText(HashField, "x");
        SelectOption(Sha1Option);
        QCOMPARE(GetControlText(HashField), std::string());
        QCOMPARE(GetOptionState(Md5Option), 0);
    }

    void absentControlsReadAsNothing_data() {
        QTest::addColumn<int>("id");
        // The ids -1 and ControlCount lie just outside the valid range 0..ControlCount-1.
        QTest::newRow("below the table") << -1;
        QTest::newRow("past the table") << ControlCount;
    }
    void absentControlsReadAsNothing() {
        QFETCH(int, id);
        SetControlText(id, "x");
        SelectOption(id);
        QCOMPARE(GetControlText(id), std::string());
        QCOMPARE(GetOptionState(id), 0);
        // Asking an id that is no option button for its state also reads 0.
        QCOMPARE(GetOptionState(HashField), 0); // not an option button
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test. The moc include
// supplies the meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"

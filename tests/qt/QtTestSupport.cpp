/*
 * Test helpers that drive the program's real window from Qt tests and read back what it shows. A
 * home folder made before main keeps Qt's settings in a throwaway place. ForEachQueuedEvent drains
 * the program's own event queue up to a posted mark; TakeEvents and DispatchPending both build on
 * it. The input helpers (Click, Type, Press, DropOnWindow) feed Qt events, and ModalAnswerer
 * answers dialogs from a timer. The expected values (digests, code page 936 bytes, the window
 * table) are computed or read apart from the program's code.
 */
#include "QtTestSupport.h"

#include "app/Dispatch.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QWindow>

#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace qttest {

namespace {

// Made before main, so that Qt finds its folders in the private home from the start.
class PrivateHomeFolder {
  public:
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be writable. If no folder can be
    // made, the run aborts rather than go on with the real HOME.
    PrivateHomeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velorin-qt-home-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = pattern;
        // The final 1 overwrites any HOME or XDG_CONFIG_HOME the runner already set.
        setenv("HOME", folder_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ + "/.config").c_str(), 1);
    }
    // The error_code overload of remove_all reports a failure instead of throwing, so cleanup
    // after main cannot end the run with an exception.
    ~PrivateHomeFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
};

// A namespace-scope object, so it is built during static initialisation before main and removed
// after main returns.
const PrivateHomeFolder Home;

// Posts a mark behind everything queued so far and hands each event before it to `take`.
void ForEachQueuedEvent(const std::function<void(const WindowEvent&)>& take) {
    // Processing Qt's pending events first lets input that is already queued reach the program's
    // queue ahead of the mark. The mark is an OtherEvent with control -12345; the loop stops when
    // it comes back, and events posted after it stay queued.
    QCoreApplication::processEvents();
    WindowEvent mark;
    mark.kind = EventKind::OtherEvent;
    mark.control = -12345;
    PostWindowEvent(mark);
    for (;;) {
        const WindowEvent event = WaitEvent();
        if (event.kind == EventKind::OtherEvent && event.control == mark.control)
            return;
        take(event);
    }
}

} // namespace

QString PrivateHome() {
    return QString::fromStdString(Home.folder());
}

// Builds the window and puts it in the start state: MD5 chosen, hint text shown, kept on top and
// accepting drops. It returns false if building fails, otherwise whether the window became active.
bool StartWindow() {
    if (!BuildMainWindow())
        return false;
    SelectOption(Md5Option);
    SetControlText(InputArea, InputHint);
    MakeMainWindowTopmost();
    AcceptFileDrops();
    QWidget* window = MainWindowWidget();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Reads the control as whichever of four widget kinds it is, in this order. Any other kind gives
// an empty string.
QString Shown(int id) {
    QWidget* control = ControlWidget(id);
    if (auto* area = qobject_cast<QPlainTextEdit*>(control))
        return area->toPlainText();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    return {};
}

// The events are taken off the queue and not dispatched, so the program never handles them.
std::vector<WindowEvent> TakeEvents() {
    std::vector<WindowEvent> events;
    ForEachQueuedEvent([&](const WindowEvent& event) { events.push_back(event); });
    return events;
}

QStringList Describe(const std::vector<WindowEvent>& events) {
    QStringList words;
    for (const WindowEvent& event : events) {
        switch (event.kind) {
        case EventKind::ControlEvent: {
            // event.control indexes ControlTable directly, so it must be a valid control number.
            const auto& name = ControlTable[static_cast<std::size_t>(event.control)].name;
            QString word = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
            // A notification not listed here leaves the bare name; a clicked control named X gives
            // "X:clicked".
            switch (event.notification) {
            case ClickedNotification:
                word += QStringLiteral(":clicked");
                break;
            case FocusGainedNotification:
                word += QStringLiteral(":gained");
                break;
            case FocusLostNotification:
                word += QStringLiteral(":lost");
                break;
            case TextChangedNotification:
                word += QStringLiteral(":changed");
                break;
            }
            words << word;
            break;
        }
        case EventKind::FilesDropped:
            words << QStringLiteral("drop");
            break;
        case EventKind::CloseRequest:
            words << QStringLiteral("close");
            break;
        case EventKind::OtherEvent:
            words << QStringLiteral("other");
            break;
        }
    }
    return words;
}

QStringList TakeEventWords() {
    return Describe(TakeEvents());
}

void DispatchPending() {
    ForEachQueuedEvent([](const WindowEvent& event) { DispatchEvent(event); });
}

// geometry() is relative to the control's parent, so the centre is a window point only where that
// parent is the main window.
QPoint WindowPointOf(int id) {
    return ControlWidget(id)->geometry().center();
}

// The key goes to the QWindow rather than to a widget, so Qt routes it to the focused control as
// it does a real key.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(MainWindowWidget()->windowHandle(), key, modifiers);
}

// Dispatching between press and release lets the program handle whatever the press reported while
// the button is still down.
void Click(int id) {
    QTest::mousePress(ControlWidget(id), Qt::LeftButton);
    DispatchPending();
    QTest::mouseRelease(ControlWidget(id), Qt::LeftButton);
    DispatchPending();
}

// For example, {"ab", "中文", "<Return>"} gives two key clicks, one input-method commit and a Return
// key. QVERIFY returns from this function when there is no target.
void Type(const QStringList& pieces, QWidget* target) {
    if (target == nullptr)
        target = QApplication::focusWidget();
    QVERIFY(target != nullptr);
    for (const QString& piece : pieces) {
        if (piece == QLatin1String("<Return>")) {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (piece == QLatin1String("<Tab>")) {
            QTest::keyClick(target, Qt::Key_Tab);
        } else if (std::all_of(piece.begin(), piece.end(),
                               [](QChar c) { return c.unicode() < 0x80; })) {
            QTest::keyClicks(target, piece);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(piece);
            QApplication::sendEvent(target, &commit);
        }
    }
}

void SelectAll() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
}

// The drop is sent only if the enter event was accepted; otherwise the result is false with no
// drop. performed is written only when it is not null.
bool DropOnWindow(const QPoint& windowPoint, const QMimeData& data, Qt::DropActions actions,
                  Qt::DropAction* performed) {
    QWindow* window = MainWindowWidget()->windowHandle();
    QDragEnterEvent enter(windowPoint, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(windowPoint), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    if (performed)
        *performed = drop.dropAction();
    return drop.isAccepted();
}

// The box is found by Qt's object name, so the result is null when the dialog has no such child.
QLineEdit* FileNameBox(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Each distinct visible modal widget is answered once, and since_ restarts for it. If the same one
// is still visible after 5000 ms it is rejected or closed, and leftOpen_ counts that.
ModalAnswerer::ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        if (modal != last_) {
            last_ = modal;
            ++answered_;
            since_.start();
            answer_(modal);
        } else if (since_.elapsed() > 5000) {
            ++leftOpen_;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    timer_.start(10);
}

QByteArray Cp936Bytes(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // A CP936 character takes at most two bytes, and the UTF-8 form takes at least as many, so
    // twice the input size plus 4 is enough. For example, "中" is 3 UTF-8 bytes, 2 CP936 bytes, and
    // gets a 10-byte buffer.
    QByteArray out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.constData());
    std::size_t inLeft = static_cast<std::size_t>(utf8.size());
    char* outPtr = out.data();
    std::size_t outLeft = static_cast<std::size_t>(out.size());
    const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Failure gives an empty array, the same result as empty input.
    if (done == static_cast<std::size_t>(-1))
        return {};
    // outLeft is the unused tail of the buffer, so cutting it leaves only the converted bytes.
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

// Reflected CRC-32 with polynomial 0xEDB88320, one bit at a time, with inverted start and end. 0u
// - (crc & 1u) is all ones exactly when the low bit is set, which applies the polynomial without a
// branch.
std::uint32_t BitwiseCrc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Uppercase hex throughout. The CRC is zero-padded to 8 digits, so 0xABCD shows as "0000ABCD", and
// every option not listed falls to the CRC branch.
QString ExpectedDigest(int option, const QByteArray& bytes) {
    switch (option) {
    case Md5Option:
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
    case Sha1Option:
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper());
    case Sha256Option:
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toUpper());
    default:
        return QStringLiteral("%1").arg(BitwiseCrc32(bytes), 8, 16, QLatin1Char('0')).toUpper();
    }
}

// Reads a tab-separated table and skips blank lines and lines starting with #. Rows are "title",
// "client" with a width and height, or 8-cell control rows; any other shape is fatal. Cells that
// are not numbers read as 0.
WindowTable ReadWindowTable() {
    WindowTable table;
    QFile file(QStringLiteral(VELORIN_WINDOW_TABLE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", VELORIN_WINDOW_TABLE);
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cells = line.split('\t');
        // split always returns at least one cell, so cells[0] exists; value() gives an empty
        // string for missing later cells.
        if (cells[0] == "title") {
            table.title = cells.value(1).replace("{version}", VELORIN_PROJECT_VERSION);
        } else if (cells[0] == "client") {
            table.client = QSize(cells.value(1).toInt(), cells.value(2).toInt());
        } else if (cells.size() == 8) {
            table.controls.append(
                {cells[0].toInt(), cells[1], cells[2],
                 QRect(cells[3].toInt(), cells[4].toInt(), cells[5].toInt(), cells[6].toInt()),
                 cells[7]});
        } else {
            qFatal("a row of the window table has %lld cells",
                   static_cast<long long>(cells.size()));
        }
    }
    return table;
}

} // namespace qttest

#include "platform/qt/MainWindow.h"

#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "platform/qt/ControlWatch.h"
#include "platform/qt/EventQueue.h"
#include "platform/qt/OptionLook.h"
#include "platform/qt/ResultAnnouncement.h"
#include "platform/qt/SingleLineEdit.h"
#include "platform/qt/TextEdge.h"
#include "platform/qt/WindowWidgets.h"
#include "seam/WindowSystem.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDirIterator>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTranslator>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void PlaceMainWindow(QWidget* window) {
    QScreen* screen = window->screen();
    if (screen == nullptr)
        return;
    const QMargins frame =
        window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QRect client = MainWindowClientRect(screen->geometry(), frame);
    window->setFixedSize(client.size());
    window->setGeometry(client);
}

// The close box, the window menu and Alt+F4 only ask; the loop decides.
class MainWindow : public QWidget {
  public:
    MainWindow() : QWidget(nullptr, WindowFlags()) {}

    static Qt::WindowFlags WindowFlags() {
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    }

  protected:
    bool event(QEvent* event) override {
        // The window manager's frame is known only once the window is up: centre the whole
        // window then, once.
        const bool placedByManager =
            event->type() == QEvent::Move || event->type() == QEvent::WindowActivate;
        if (!framePlaced_ && placedByManager && windowHandle() != nullptr &&
            !windowHandle()->frameMargins().isNull()) {
            framePlaced_ = true;
            PlaceMainWindow(this);
        }
        return QWidget::event(event);
    }

    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        WindowEvent request;
        request.kind = EventKind::CloseRequest;
        PostWindowEvent(request);
    }

  private:
    bool framePlaced_ = false;
};

// A plain widget is a "filler" to assistive technology: the main window is a window, named by its
// title.
QAccessibleInterface* MainWindowAccessible(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<MainWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

// Qt warns when the runtime folder is missing; give it a private one that only we can enter.
void EnsurePrivateRuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR") != nullptr)
        return;
    const uid_t uid = getuid();
    std::string folder = "/tmp/runtime-velorin-" + std::to_string(uid);
    mkdir(folder.c_str(), 0700);
    struct stat info {};
    const bool usable = lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                        info.st_uid == uid && (info.st_mode & 077) == 0;
    if (!usable) {
        std::string pattern = "/tmp/runtime-velorin-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        folder = pattern;
    }
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

// Every size of the icon theme's pictures, so that the panel, the task switcher and a screen at
// scale 2 each get a picture drawn for their size instead of one blown up.
QIcon ProgramIcon() {
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (pictures.hasNext())
        icon.addFile(pictures.next());
    return icon;
}

// A native Wayland window can neither be placed nor kept on top; where an X server is offered
// (XWayland on a Wayland desktop too) the window goes there, with Wayland the way out when it
// cannot be reached. A platform the user names still wins. An argument, not the environment,
// so that programs we start (the browser) choose for themselves.
bool PreferX11() {
    const char* display = std::getenv("DISPLAY");
    const char* named = std::getenv("QT_QPA_PLATFORM");
    return display != nullptr && *display != '\0' && (named == nullptr || *named == '\0');
}

QWidget* MakeControl(const ControlSpec& spec, QWidget* window, QButtonGroup* options) {
    const QString text = QStringFromCp936(spec.text);
    switch (spec.kind) {
    case ControlKind::RichEdit: {
        auto* edit = new QPlainTextEdit(window);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setTabChangesFocus(false);
        edit->setPlainText(InputAreaTextFromCp936(spec.text));
        return edit;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(window);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFocusPolicy(Qt::NoFocus);
        label->setText(text);
        return label;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, window);
        button->setAutoDefault(false);
        // The default look only: the keyboard rules keep Enter from pressing it.
        button->setDefault((spec.extraStyle & DefaultButton) != 0);
        return button;
    }
    case ControlKind::OptionButton: {
        auto* option = new QRadioButton(text, window);
        options->addButton(option, spec.id);
        return option;
    }
    case ControlKind::SingleLineEdit: {
        QLineEdit* edit = NewSingleLineEdit(window);
        edit->setMaxLength(INT_MAX); // the program's texts are never cut
        edit->setReadOnly((spec.extraStyle & ReadOnly) != 0);
        edit->setFocusPolicy(Qt::StrongFocus);
        edit->setText(text);
        return edit;
    }
    }
    return nullptr;
}

// A label names its field for assistive technology only as the field's buddy; without one a
// screen reader says "text" for each of the three fields.
void NameFieldsByTheirLabels() {
    for (const FieldLabel& pair : FieldLabels) {
        auto* label = qobject_cast<QLabel*>(ControlWidget(pair.label));
        if (label != nullptr)
            label->setBuddy(ControlWidget(pair.field));
    }
}

} // namespace

QRect MainWindowClientRect(const QRect& screen, const QMargins& frame) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const int outerWidth = std::min(ClientWidth + frameWidth, screen.width());
    const int outerHeight = std::min(ClientHeight + frameHeight, screen.height());
    const QPoint outerTopLeft(screen.x() + (screen.width() - outerWidth) / 2,
                              screen.y() + (screen.height() - outerHeight) / 2);
    return QRect(
        outerTopLeft + QPoint(frame.left(), frame.top()),
        QSize(std::max(outerWidth - frameWidth, 1), std::max(outerHeight - frameHeight, 1)));
}

void PreparePlatform(int argc, char** argv) {
    EnsurePrivateRuntimeFolder();
    if (QApplication::instance() == nullptr) {
        // The program reads no command line: Qt sees the program name, and the platform when
        // we choose it.
        static char platformOption[] = "-platform";
        static char platformNames[] = "xcb;wayland";
        static int qtArgc = 1;
        static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("velorin-hash"), nullptr,
                                 nullptr, nullptr};
        if (PreferX11()) {
            qtArgv[qtArgc++] = platformOption;
            qtArgv[qtArgc++] = platformNames;
        }
        new QApplication(qtArgc, qtArgv);
    }
    QApplication::setQuitOnLastWindowClosed(false);

    static QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    QAccessible::installFactory(MainWindowAccessible);
    Q_INIT_RESOURCE(velorin);
    QApplication::setWindowIcon(ProgramIcon());

    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    QApplication::setFont(font);
}

bool BuildMainWindow() {
    if (QApplication::instance() == nullptr)
        return false;
    DestroyMainWindow();
    ClearWindowEvents();

    auto* window = new MainWindow;
    SetMainWindowWidget(window);
    window->setWindowTitle(QStringFromCp936(MainWindowTitle));
    window->setFocusPolicy(Qt::NoFocus);
    PlaceMainWindow(window);
    // Qt would focus the first control when the window becomes active; the window itself holds
    // the focus instead, so that no control has it until the user gives it one.
    window->setFocus(Qt::OtherFocusReason);
    window->show();

    auto* options = new QButtonGroup(window);
    options->setExclusive(true);
    for (const ControlSpec& spec : ControlTable) {
        QWidget* control = MakeControl(spec, window, options);
        if (control == nullptr)
            continue;
        control->setObjectName(
            QString::fromLatin1(spec.name.data(), static_cast<qsizetype>(spec.name.size())));
        control->setGeometry(spec.x, spec.y, spec.width, spec.height);
        if (auto* option = qobject_cast<QRadioButton*>(control))
            UseCompactOptionLook(option);
        control->show();
        SetControlWidget(spec.id, control);
    }
    NameFieldsByTheirLabels();
    WatchControls(window);
    WatchFocusForAnnouncements(window);
    HoldInputBehindReports(window);
    return true;
}

void MakeMainWindowTopmost() {
    QWidget* window = MainWindowWidget();
    if (window == nullptr)
        return;
    const Qt::WindowFlags flags = window->windowFlags() | Qt::WindowStaysOnTopHint;
    // QWidget::setWindowFlags would hide and re-show the window; tell the window system directly.
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}

void DestroyMainWindow() {
    // The window takes its controls with it; their guarded pointers read as nullptr from now on.
    delete MainWindowWidget();
}

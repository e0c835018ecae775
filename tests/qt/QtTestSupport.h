#pragma once
// What the tests of the Qt window layer share: start-up as the program does it, reading the event
// queue without blocking, and texts in both forms.

#include "ground/ControlTable.h"
#include "platform/qt/EventQueue.h"
#include "platform/qt/TextEdge.h"
#include "platform/qt/WindowWidgets.h"
#include "seam/Cp936.h"
#include "seam/WebAddress.h"
#include "seam/WindowSystem.h"

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

namespace qttest {

// Sources here are UTF-8; the program's texts are code page 936.
inline std::string Cp936(const char* utf8) {
    return Cp936FromUtf8(utf8);
}

inline const char* const InputHintUtf8 = "如果要计算字符串哈希值请直接写在这里";
inline const char* const DropHintUtf8 = "请直接拖放要计算哈希值的文件到本窗口即可";

// Start-up steps up to the loop, as the program runs them, with the window made active.
inline bool StartWindow() {
    if (!BuildMainWindow())
        return false;
    SelectOption(Md5Option);
    SetControlText(InputArea, Cp936(InputHintUtf8));
    MakeMainWindowTopmost();
    AcceptFileDrops();
    QWidget* window = MainWindowWidget();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

template <class Widget = QWidget> Widget* Control(int id) {
    return qobject_cast<Widget*>(ControlWidget(id));
}

// Lets Qt deliver what is pending, then takes every queued event without blocking.
inline std::vector<WindowEvent> TakeEvents() {
    QCoreApplication::processEvents();
    WindowEvent sentinel;
    sentinel.kind = EventKind::OtherEvent;
    sentinel.control = -12345;
    PostWindowEvent(sentinel);
    std::vector<WindowEvent> events;
    for (;;) {
        const WindowEvent event = WaitEvent();
        if (event.kind == EventKind::OtherEvent && event.control == sentinel.control)
            return events;
        events.push_back(event);
    }
}

// Events as short words, so that a failing comparison reads plainly: "InputArea:lost",
// "SaveButton:clicked", "HashField:changed", "drop", "close".
inline QStringList Describe(const std::vector<WindowEvent>& events) {
    QStringList words;
    for (const WindowEvent& event : events) {
        switch (event.kind) {
        case EventKind::ControlEvent: {
            const auto& name = ControlTable[static_cast<std::size_t>(event.control)].name;
            QString word = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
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

inline QStringList TakeEventWords() {
    return Describe(TakeEvents());
}

// The middle of a control, in its own coordinates.
inline QPoint Middle(int id) {
    return ControlWidget(id)->rect().center();
}

} // namespace qttest

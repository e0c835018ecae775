#pragma once

#include <cstdint>

enum class EventKind : int {
    OtherEvent = 0,
    CloseRequest = 16,
    FilesDropped = 563,
    ControlEvent = 13100,
};

// Notification codes a control reports with; no action looks at them.
enum Notification : std::uint16_t {
    ClickedNotification = 0,          // push and option buttons
    FocusGainedNotification = 0x0100, // edits
    FocusLostNotification = 0x0200,
    TextChangedNotification = 0x0300, // single-line edits
};

// Names one drop's list of dropped paths until ReleaseDrop.
using DropHandle = std::uint64_t;

struct WindowEvent {
    EventKind kind = EventKind::OtherEvent;
    int control = -1;
    std::uint16_t notification = 0;
    DropHandle dropHandle = 0;
};

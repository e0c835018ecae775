// Asks a window's program whether it is still handling its X events, for the end-to-end tests:
// sends the window manager's ping (_NET_WM_PING) and waits for the answer, which the program's UI
// thread gives only after everything sent to it before. Exit code 0 when it answered within the
// time, 1 when not, 2 on bad arguments.
//   e2e_window_ping WINDOW [MILLISECONDS]

#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

bool IsAnswer(const XEvent& event, Atom protocols, Atom ping, long stamp) {
    return event.type == ClientMessage && event.xclient.message_type == protocols &&
           static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == stamp;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const Window window = std::stoul(argv[1], nullptr, 0);
    const auto limit = std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 5000);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 2;
    const Window root = DefaultRootWindow(display);
    // The answer goes to the root window, to those listening for its structure (Qt) or its
    // children's (as the convention says).
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // A stamp of our own, so that the window manager's pings are not taken for ours.
    const long stamp =
        static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    request.xclient.data.l[1] = stamp;
    request.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &request);
    XFlush(display);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    int answered = 1;
    while (answered != 0) {
        while (answered != 0 && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (IsAnswer(event, protocols, ping, stamp))
                answered = 0;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (answered == 0 || left.count() <= 0)
            break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    XCloseDisplay(display);
    return answered;
}

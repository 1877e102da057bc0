/*
 * A background thread polls every 10 ms for a visible dialog captioned "Information", copies its
 * static texts and icon into a mutex-guarded list, posts OK to it, then waits until that box is
 * gone before polling again. The destructor raises the stop flag and joins the thread.
 */
#include "tests/win32/message_box_watch.h"

namespace {

// The box's text is its static control without SS_ICON; the icon is the other one.
BOOL CALLBACK readChild(HWND child, LPARAM context) {
    // context is the SeenMessage that watch() passes to EnumChildWindows.
    SeenMessage& message = *reinterpret_cast<SeenMessage*>(context);
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) return TRUE;
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        message.icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    } else {
        char text[512] = {};
        GetWindowTextA(child, text, sizeof text);
        // Several non-icon statics are appended with no separator.
        message.text += text;
    }
    return TRUE;
}

}  // namespace

// thread_ is the last member declared, so the flag, mutex and list exist before the thread runs.
MessageBoxWatch::MessageBoxWatch() : thread_([this] { watch(); }) {}

MessageBoxWatch::~MessageBoxWatch() {
    stop_ = true;
    thread_.join();
}

// Returns a copy taken under the lock.
std::vector<SeenMessage> MessageBoxWatch::seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

void MessageBoxWatch::watch() {
    while (!stop_) {
        HWND box = FindWindowA("#32770", "Information");
        if (box && IsWindowVisible(box)) {
            SeenMessage message{{}, nullptr};
            EnumChildWindows(box, readChild, reinterpret_cast<LPARAM>(&message));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back(message);
            }
            // Posted rather than sent, so the watcher never blocks on the box's modal loop; the
            // wait below keeps the same box from being recorded twice.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            while (!stop_ && IsWindow(box)) Sleep(5);
        }
        Sleep(10);
    }
}

/*
 * Gives the loader tests two helpers: a watcher thread that records and dismisses the dialogs this
 * process shows while a package loads, and a quiz record that is released through
 * destroyQuizRecord when it leaves scope. A watcher starts polling as soon as it is constructed.
 * Its list is read only after stop has joined the thread.
 */
#pragma once
// Helpers of the loader tests: the message boxes shown while a package loads, and a quiz
// record constructed as start-up constructs it.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/quiz/quiz_record.h"

namespace loadertest {

// One recorded message box. The text is the last non-empty static label, and buttons counts the
// box's Button children.
struct ShownBox {
    std::string caption;
    std::string text;
    int buttons;
};

inline std::string windowText(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::string className(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Answers every message box of this process with OK while the code under test runs, keeping
// its caption, text and number of buttons.
class MessageBoxWatcher {
public:
    // The thread starts at once. done_ and boxes_ are declared before thread_, so they are
    // initialised before run() can touch them.
    MessageBoxWatcher() : thread_([this] { run(); }) {}
    ~MessageBoxWatcher() { stop(); }
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Once the thread has been joined, boxes_ has no other user. A second call, as from the
    // destructor, only returns the list again.
    std::vector<ShownBox> stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return boxes_;
    }

private:
    // "#32770" is the dialog class that message boxes use. Returning FALSE stops EnumWindows at
    // the first box it finds.
    static BOOL CALLBACK findBox(HWND window, LPARAM found) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != GetCurrentProcessId() || !IsWindowVisible(window) || className(window) != "#32770")
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }

    void run() {
        while (!done_) {
            HWND box = nullptr;
            EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
            if (!box) {
                Sleep(10);
                continue;
            }
            ShownBox shown{windowText(box), "", 0};
            for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if (className(child) == "Button") ++shown.buttons;
                if (className(child) == "Static" && !windowText(child).empty()) shown.text = windowText(child);
            }
            boxes_.push_back(shown);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            // Waits up to 5 seconds for the box to close, so the same box is not recorded a second
            // time.
            for (int waited = 0; IsWindow(box) && waited < 5000; waited += 10) Sleep(10);
        }
    }

    std::atomic<bool> done_{false};
    std::vector<ShownBox> boxes_;
    std::thread thread_;
};

struct RecordDeleter {
    void operator()(QuizRecord* rec) const {
        destroyQuizRecord(*rec);
        delete rec;
    }
};
using Record = std::unique_ptr<QuizRecord, RecordDeleter>;

inline Record newRecord() {
    Record rec(new QuizRecord());
    constructQuizRecord(*rec);
    return rec;
}

}  // namespace loadertest

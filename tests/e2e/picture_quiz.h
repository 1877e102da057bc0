#pragma once
// Shared steps of the picture-grid end-to-end tests: a packed quiz started in a scratch folder
// of its own, answers typed as a person would, the wheel, and the rectangles and visibility of
// every control of the question panel.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "quiz_app.h"
#include "scratch.h"

namespace e2e {

// The ids of question n's controls in a picture grid.
inline int numberLabelId(int n) { return 2000 + n; }
inline int answerBoxId(int k) { return 4000 + k; }
inline int feedbackLabelId(int k) { return 5000 + k; }
inline int hintLineId(int n) { return 8000 + n; }
inline int pictureBoxId(int n) { return 9900 + n; }
constexpr int kScoreLabelId = 32;
constexpr int kCodeBoxId = 30;
constexpr int kCacherId = 33;

// A scratch folder for one test, without the progress file a previous run left there.
inline std::string freshScratchDir(const std::string& name, const std::string& quizStem) {
    return scratchDirectory(name, quizStem);
}

class PictureQuiz {
public:
    PictureQuiz(const std::string& exe, const std::string& dir) : app_(new QuizApp(exe, dir)) {}

    // Waits for the window; a message box instead (a picture that failed, say) is a failure.
    ::testing::AssertionResult open() {
        if (!app_->started()) return ::testing::AssertionFailure() << "not started";
        MessageBoxInfo box;
        bool ready = waitUntil([&] { return app_->waitForMessageBox(box, 0) || app_->waitForMainWindow(0); }, 30000);
        if (box.window) return ::testing::AssertionFailure() << "message box: " << box.caption << " / " << box.text;
        if (!ready) return ::testing::AssertionFailure() << "no window";
        // Wine can drop the first key event of a process: spend it on a Shift.
        app_->key(VK_SHIFT);
        return ::testing::AssertionSuccess();
    }

    QuizApp& app() { return *app_; }
    HWND control(int id) const { return app_->control(Panel::Question, id); }
    HWND header(int id) const { return app_->control(Panel::Header, id); }
    std::string word(int k) const { return windowText(control(feedbackLabelId(k))); }
    std::string score() const { return windowText(header(kScoreLabelId)); }
    std::string code() const { return windowText(header(kCodeBoxId)); }

    // Whether the control's centre is inside the visible part of the question panel.
    bool inView(HWND control) const {
        RECT view = screenRect(app_->panel(Panel::Question));
        RECT r = screenRect(control);
        int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        return x > view.left && x < view.right - 20 && y > view.top && y < view.bottom - 20;
    }

    // Puts the keyboard focus in answer box k: a click when it is in view, else Tab from the
    // box that has the focus (as a person reaching a box below the visible part would).
    ::testing::AssertionResult focusBox(int k) {
        HWND box = control(answerBoxId(k));
        if (!box) return ::testing::AssertionFailure() << "no box " << k;
        if (inView(box)) {
            // Under load a click can reach the program before its window is ready for it.
            for (int clicks = 0; clicks < 3 && app_->focus() != box; ++clicks) {
                app_->click(box);
                waitUntil([&] { return app_->focus() == box; }, 1000);
            }
        } else {
            // One Tab at a time, each waited for: a Tab pressed before the last one was
            // handled would go past the box (and round to the first box after the last).
            for (int presses = 0; presses < 200 && app_->focus() != box; ++presses) {
                HWND left = app_->focus();
                app_->key(VK_TAB);
                waitUntil([&] { return app_->focus() != left; }, 2000);
            }
        }
        if (app_->focus() != box) return ::testing::AssertionFailure() << "box " << k << " did not get the focus";
        return ::testing::AssertionSuccess();
    }

    // Replaces the text of answer box k with text and releases Enter there; true once its
    // word is the expected one.
    ::testing::AssertionResult answer(int k, const std::string& text, const std::string& expected = "BRAVO") {
        ::testing::AssertionResult focused = focusBox(k);
        if (!focused) return focused;
        app_->key(VK_END);
        app_->keyDown(VK_SHIFT);
        app_->key(VK_HOME);
        app_->keyUp(VK_SHIFT);
        app_->key(VK_DELETE);
        app_->type(text);
        app_->key(VK_RETURN);
        if (!waitUntil([&] { return word(k) == expected; }, 5000))
            return ::testing::AssertionFailure() << "box " << k << ": \"" << text << "\" gave " << word(k) << " (the box reads \""
                                                 << windowText(control(answerBoxId(k))) << "\", the focus is in control "
                                                 << GetDlgCtrlID(app_->focus()) << ")";
        return ::testing::AssertionSuccess();
    }

    // Clicks "Cacher" and waits for its new state.
    ::testing::AssertionResult toggleCacher(bool checked) {
        HWND cacher = header(kCacherId);
        if (!cacher) return ::testing::AssertionFailure() << "no Cacher";
        app_->click(cacher);
        LRESULT want = checked ? BST_CHECKED : BST_UNCHECKED;
        if (!waitUntil([&] { return SendMessageA(cacher, BM_GETCHECK, 0, 0) == want; }, 5000))
            return ::testing::AssertionFailure() << "Cacher did not become " << (checked ? "checked" : "unchecked");
        app_->settle();
        return ::testing::AssertionSuccess();
    }

    // One wheel notch toward the user scrolls the panel down by 100 pixels: the panel and the
    // main window each ask for 50. Wine gives the wheel message to the focus window, so the
    // focus goes into the panel first (box 1, at the top). Returns the distance the content
    // moved, read from picture box 1, which only hiding could move.
    int wheelDown(int notches) {
        HWND panel = app_->panel(Panel::Question);
        HWND reference = control(pictureBoxId(1));
        int before = screenRect(reference).top;
        HWND focus = app_->focus();
        if (focus != panel && GetAncestor(focus, GA_PARENT) != panel) app_->click(control(answerBoxId(1)));
        // The pointer over the panel's left margin, where no control sits: under Wine the wheel
        // goes to the window under the pointer, and an answer box there keeps it to itself.
        RECT view = screenRect(panel);
        SetCursorPos(view.left + 8, (view.top + view.bottom) / 2);
        app_->settle();
        app_->wheel(-notches);
        // The requests are posted: wait until the content has moved a notch's 100 pixels for
        // each notch, or stands still for a second (the panel's end came first). A busy machine
        // can take more than a tenth of a second between two notches.
        int last = before;
        int stillReadings = 0;
        waitUntil([&] {
            int now = screenRect(reference).top;
            stillReadings = now == last ? stillReadings + 1 : 0;
            last = now;
            if (before - now >= 100 * notches) return true;
            Sleep(100);
            return now != before && stillReadings >= 10;
        }, 5000);
        return before - screenRect(reference).top;
    }

    // Whether answer box k is wholly inside the panel's client area, and its feedback label
    // within the view's height (sideways the label may stick out).
    bool boxInView(int k) const {
        HWND panel = app_->panel(Panel::Question);
        RECT view = clientRect(panel);
        MapWindowPoints(panel, HWND_DESKTOP, reinterpret_cast<POINT*>(&view), 2);
        RECT box = screenRect(control(answerBoxId(k))), label = screenRect(control(feedbackLabelId(k))), both, in;
        UnionRect(&both, &box, &label);
        both.left = box.left;
        both.right = box.right;
        return IntersectRect(&in, &both, &view) && EqualRect(&in, &both);
    }

    void closeNormally() {
        app_->close();
        EXPECT_EQ(app_->waitForExit(), 0);
    }

private:
    std::unique_ptr<QuizApp> app_;
};

// The rectangle (in the panel's client coordinates) and visibility of every control of the
// question panel, by window (the caption labels share one id).
struct ControlState {
    int id;
    RECT rect;
    bool visible;
};
using PanelSnapshot = std::map<HWND, ControlState>;

inline PanelSnapshot snapshotPanel(HWND panel) {
    PanelSnapshot s;
    for (HWND c : childWindows(panel)) s[c] = {GetDlgCtrlID(c), rectInParent(c), isVisible(c)};
    return s;
}

inline std::string describe(const ControlState& c) {
    return std::to_string(c.id) + " at (" + std::to_string(c.rect.left) + ", " + std::to_string(c.rect.top) + ") " +
           std::to_string(c.rect.right - c.rect.left) + " x " + std::to_string(c.rect.bottom - c.rect.top) +
           (c.visible ? " shown" : " hidden");
}

// Every control as expected: the same rectangle and visibility.
inline ::testing::AssertionResult samePanel(const PanelSnapshot& expected, const PanelSnapshot& actual) {
    std::string faults;
    for (const auto& [window, want] : expected) {
        auto found = actual.find(window);
        if (found == actual.end()) {
            faults += "\n  missing " + describe(want);
            continue;
        }
        const ControlState& got = found->second;
        if (!EqualRect(&want.rect, &got.rect) || want.visible != got.visible)
            faults += "\n  expected " + describe(want) + ", got " + describe(got);
    }
    if (actual.size() != expected.size()) faults += "\n  the panel has another number of controls";
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults;
}

}  // namespace e2e

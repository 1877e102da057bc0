// The play and stop buttons of the packed sample audio quiz, each in turn given the focus with
// Tab: the icon stays inside the button, so the button's outline, its sunken edge and the focus
// rectangle show around it in their own greys, and the icon's colours show in the middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "quiz_app.h"
#include "scratch.h"
#include "screen_check.h"

using namespace e2e;

namespace {

const std::string kAudioQuiz = std::string(TAMZO_BUILD_DIR) + "/samples/audio.exe";

// The icons are green and red; the button draws itself in greys, black and white.
bool coloured(COLORREF c) {
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return std::max({r, g, b}) - std::min({r, g, b}) > 60;
}

// The outline (1 pixel), the sunken edge (2) and the focus rectangle (4 pixels in) all lie in
// the outer 5 pixels of the button.
constexpr int kFrame = 5;

struct IconCheck {
    int framePixelsColoured = 0;
    int middlePixelsColoured = 0;
};

IconCheck checkButton(HWND button) {
    RECT r = screenRect(button);
    ScreenImage image(r);
    IconCheck check;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            int fromEdge = std::min({x - r.left, y - r.top, r.right - 1 - x, r.bottom - 1 - y});
            if (!coloured(image.at(x, y))) continue;
            if (fromEdge < kFrame) ++check.framePixelsColoured;
            else ++check.middlePixelsColoured;
        }
    return check;
}

TEST(MediaButtons, IconsLeaveTheEdgeAndTheFocusRectangleVisible) {
    QuizApp app(kAudioQuiz, scratchDirectory("buttons-audio", "audio"));
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.waitForMainWindow(30000));
    HWND box = app.control(Panel::Question, 4001);
    app.click(box);
    ASSERT_TRUE(waitUntil([&] { return app.focus() == box; }, 3000));
    for (int id : {6001, 7001}) {
        SCOPED_TRACE(id);
        HWND button = app.control(Panel::Question, id);
        app.key(VK_TAB);
        ASSERT_TRUE(waitUntil([&] { return app.focus() == button; }, 3000)) << "Tab did not reach the button";
        IconCheck check;
        // The button repaints itself with the focus a moment after getting it (and a panel
        // shown a moment ago may not be painted at all yet).
        waitUntil([&] {
            check = checkButton(button);
            return check.framePixelsColoured == 0 && check.middlePixelsColoured > 20;
        }, 5000);
        EXPECT_EQ(check.framePixelsColoured, 0) << "pixels of the icon over the button's frame or focus rectangle";
        EXPECT_GT(check.middlePixelsColoured, 20) << "the icon is not drawn";
        RECT around = screenRect(button);
        InflateRect(&around, 10, 10);
        screenshot(around, std::string(TAMZO_SCREENSHOTS) + "/button-" + std::to_string(id) + ".png");
    }
    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
}

}  // namespace

// Resizing the window of the 96-question text quiz, scrolled down, right, or not at all: the
// panel's compensating scroll must leave every visible control painted where it is and
// nothing stale between them, and the footer label, moved with the window's bottom-right
// corner, must be painted as the window itself would paint it afresh.
#include <gtest/gtest.h>

#include <string>

#include "quiz_app.h"
#include "scratch.h"
#include "screen_check.h"

using namespace e2e;

namespace {

const std::string kQuiz = std::string(TAMZO_BUILD_DIR) + "/tests/e2e/quizzes/text_long.exe";
constexpr int kFooterLabelId = 8000;
const PanelColours kColours = {RGB(0x5A, 0x5F, 0x96), RGB(0, 0, 0)};

struct ResizeCase {
    const char* name;
    int vertical;    // WM_VSCROLL request posted first, as the bar sends it; -1 none
    int horizontal;  // WM_HSCROLL request, -1 none
    int times;       // how often the horizontal request is sent
    int width, height;  // the window's new size
};

std::string caseName(const ::testing::TestParamInfo<ResizeCase>& info) { return info.param.name; }

class Resize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(Resize, EveryVisibleControlAndTheFooterArePaintedAfterTheWindowGrows) {
    const ResizeCase& c = GetParam();
    QuizApp app(kQuiz, scratchDirectory(std::string("resize-") + c.name, "text_long"));
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.waitForMainWindow());
    HWND panel = app.panel(Panel::Question);
    HWND footer = app.control(Panel::Main, kFooterLabelId);
    // Where the window starts, whole on the screen, so that every pixel can be read.
    SetWindowPos(app.mainWindow(), nullptr, 10, 10, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    app.settle();

    if (c.vertical >= 0) PostMessageA(panel, WM_VSCROLL, c.vertical, 0);
    for (int i = 0; i < c.times; ++i) PostMessageA(panel, WM_HSCROLL, c.horizontal, 0);
    app.settle();
    std::string before = panelPaintFaults(panel, kColours);
    EXPECT_EQ(before, "") << "before the resize";

    SetWindowPos(app.mainWindow(), nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    app.settle();
    RECT client = clientRect(app.mainWindow());
    EXPECT_EQ(panelPaintFaults(panel, kColours), "") << "after the resize";
    RECT label = rectInParent(footer);
    EXPECT_EQ(label.left, client.right - 145);
    EXPECT_EQ(label.top, client.bottom - 16);
    EXPECT_TRUE(paintedAsAfresh(footer)) << "the footer label";
    screenshot(screenRect(app.mainWindow()), std::string(TAMZO_SCREENSHOTS) + "/resize-" + c.name + ".png");
    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    TextQuiz, Resize,
    ::testing::Values(ResizeCase{"top_bigger", -1, -1, 0, 1000, 740},
                      ResizeCase{"bottom_taller", SB_BOTTOM, -1, 0, 800, 740},
                      ResizeCase{"right_wider", -1, SB_PAGERIGHT, 1, 1000, 600},
                      ResizeCase{"small_offset_bigger", -1, SB_LINERIGHT, 10, 900, 700},
                      ResizeCase{"bottom_right_bigger", SB_BOTTOM, SB_PAGERIGHT, 1, 1000, 740}),
    caseName);

}  // namespace

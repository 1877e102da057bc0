// A large picture grid decodes only the pictures in its first view while it is built; every
// other picture box already has its final place and size, and gets its picture before any
// scroll, resize or collapse brings it into view, or while the program waits for input.
// Resources: large_grid.rc (30 question pictures fitted to 260 x 195; answer pictures of
// questions 2 and 26 fitted to 260 x 260).
#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/win32/panel_fixture.h"
#include "player/ui/deferred_pictures.h"
#include "player/ui/scroll_requests.h"

namespace {

constexpr int kQuestions = 30;
constexpr char kProgressName[] = "deferred_pictures_test.txt";
constexpr int kRowPitch = 195 + 10 + 60;  // picture, gap, answer line; no hint lines

using DeferredPicturesTest = PanelFixture;

using Size = std::pair<LONG, LONG>;
const Size kNoPicture{0, 0};
const Size kQuestionPicture{260, 195};
const Size kAnswerPicture{260, 260};

Size pictureSize(HWND box) {
    HBITMAP picture = reinterpret_cast<HBITMAP>(SendMessageA(box, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info = {};
    if (!picture || !GetObjectA(picture, sizeof info, &info)) return kNoPicture;
    return {info.bmWidth, info.bmHeight};
}

std::vector<const char*> answers() {
    static std::vector<std::string> texts;
    std::vector<const char*> list;
    texts.clear();
    for (int n = 1; n <= kQuestions; ++n) texts.push_back("reponse " + std::to_string(n));
    for (const std::string& t : texts) list.push_back(t.c_str());
    return list;
}

class LargeGrid : public DeferredPicturesTest {
protected:
    HWND box(int question) const { return item(kPictureBoxBaseId + question); }

    bool inView(int question) const {
        RECT view, r = rectOf(box(question));
        GetClientRect(panel, &view);
        return r.bottom > view.top && r.top < view.bottom;
    }

    // Every picture box that overlaps the view shows its picture; returns how many did.
    int expectPicturesInView(const char* where) const {
        int shown = 0;
        for (int n = 1; n <= kQuestions; ++n) {
            if (!inView(n)) continue;
            ++shown;
            EXPECT_NE(pictureSize(box(n)), kNoPicture) << "picture " << n << " missing " << where;
        }
        return shown;
    }

    std::map<int, RECT> boxRects() const {
        std::map<int, RECT> rects;
        for (int n = 1; n <= kQuestions; ++n) rects[n] = rectOf(box(n));
        return rects;
    }

    // Wheel steps down until the box of `question` overlaps the view.
    void scrollTo(int question) {
        for (int steps = 0; steps < 100 && !inView(question); ++steps) SendMessageA(panel, WM_VSCROLL, kScrollWheelDown, 0);
        ASSERT_TRUE(inView(question)) << question;
    }

    void prepareAll() {
        while (prepareNextPicture()) {
        }
    }
};

TEST_F(LargeGrid, FirstViewOnlyAtStartThenEveryScrollStepShowsItsPictures) {
    setQuiz(1, 1, 0, answers());
    createPanel();
    // Every box has its final place and size before its picture is decoded.
    for (int n = 1; n <= kQuestions; ++n) {
        int column = (n - 1) % 3, row = (n - 1) / 3;
        EXPECT_EQ(rectOf(box(n)), at(290 * column + 46, 5 + kRowPitch * row, 260, 195)) << n;
    }
    EXPECT_EQ(expectPicturesInView("at start"), 6);
    for (int n = 7; n <= kQuestions; ++n) EXPECT_EQ(pictureSize(box(n)), kNoPicture) << "picture " << n << " decoded at start";
    const std::map<int, RECT> atTop = boxRects();

    // Wheel steps of 50 pixels down to the end, then whole pages back up.
    int steps = 0;
    for (int before = -1; scrollInfo(SB_VERT).nPos != before && steps < 400; ++steps) {
        before = scrollInfo(SB_VERT).nPos;
        SendMessageA(panel, WM_VSCROLL, kScrollWheelDown, 0);
        expectPicturesInView("after a wheel step");
    }
    EXPECT_GT(scrollInfo(SB_VERT).nPos, 8 * kRowPitch);
    EXPECT_EQ(pictureSize(box(kQuestions)), kQuestionPicture);
    for (int page = 0; page < 20 && scrollInfo(SB_VERT).nPos > 0; ++page) {
        SendMessageA(panel, WM_VSCROLL, SB_PAGEUP, 0);
        expectPicturesInView("after a page up");
    }

    // The rest in idle time: every picture, nothing moved.
    SendMessageA(panel, WM_VSCROLL, SB_TOP, 0);
    prepareAll();
    for (int n = 1; n <= kQuestions; ++n) EXPECT_EQ(pictureSize(box(n)), kQuestionPicture) << n;
    EXPECT_EQ(boxRects(), atTop);
}

TEST_F(LargeGrid, JumpsAndLargerPanelsBringTheirPicturesAlong) {
    setQuiz(1, 1, 0, answers());
    createPanel();
    SendMessageA(panel, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(expectPicturesInView("at the bottom"), 6);
    SendMessageA(panel, WM_VSCROLL, SB_TOP, 0);
    SendMessageA(panel, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GE(expectPicturesInView("a page down"), 3);
    SendMessageA(panel, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_GE(expectPicturesInView("a line down"), 3);

    // A taller panel uncovers more rows at once.
    SendMessageA(panel, WM_VSCROLL, SB_TOP, 0);
    SetWindowPos(panel, nullptr, 0, 0, 789, 640, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(expectPicturesInView("in a taller panel"), 9);
}

// Answers restored from the progress file are graded while the rows are built: the answer
// pictures of rows out of view are decoded when those rows come into view, and win over the
// question picture that was waiting too.
TEST_F(LargeGrid, RestoredAnswerPicturesAppearWithTheirRows) {
    std::string progress;
    for (int n = 1; n <= kQuestions; ++n)
        progress += (n == 2 || n == 23 || n == 29 ? "reponse " + std::to_string(n) : std::string()) + "\r\n";
    writeWholeFile(kProgressName, progress);
    setQuiz(1, 1, 1, answers());
    createPanel();
    EXPECT_EQ(headerText(32), " 3 / 30");
    EXPECT_EQ(pictureSize(box(2)), kAnswerPicture);  // in view: its answer picture at once
    EXPECT_EQ(pictureSize(box(23)), kNoPicture);

    // Solved while out of view: its answer picture comes with its row too.
    type(26, "reponse 26");
    EXPECT_EQ(word(26), "BRAVO");
    EXPECT_EQ(pictureSize(box(26)), kNoPicture);

    scrollTo(23);
    EXPECT_EQ(pictureSize(box(23)), kAnswerPicture);
    expectPicturesInView("at question 23");
    scrollTo(29);
    EXPECT_EQ(pictureSize(box(26)), kAnswerPicture);
    EXPECT_EQ(pictureSize(box(29)), kQuestionPicture);  // no answer picture: the question's stays
    expectPicturesInView("at question 29");
}

// With "Cacher", solving the first rows collapses them: the rows below move up into the view
// and bring their pictures.
TEST_F(LargeGrid, CollapsedRowsPullTheirSuccessorsIntoViewWithPictures) {
    addCacher(true);
    setQuiz(1, 1, 0, answers());
    createPanel();
    for (int n = 1; n <= 6; ++n) type(n, ("reponse " + std::to_string(n)).c_str());
    EXPECT_EQ(rectOf(box(7)).top, 5 + 2 * kRowPitch - 2 * 195);
    EXPECT_EQ(expectPicturesInView("after two rows collapsed"), 12);  // the hidden boxes count too
    for (int n = 7; n <= 12; ++n) EXPECT_EQ(pictureSize(box(n)), kQuestionPicture) << n;
}

}  // namespace

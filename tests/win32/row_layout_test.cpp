// Hiding found questions of a picture grid in the real question panel: positions, collapse,
// content height and scroll range, at the top and scrolled down.
#include <windows.h>

#include <map>

#include "tests/win32/panel_fixture.h"
#include "player/ui/row_layout.h"
#include "player/ui/scroll_requests.h"

namespace {

class RowLayoutTest : public PanelFixture {
protected:
    // Seven questions with hint lines; the panel is short enough to scroll. The test program
    // carries no pictures, so row heights are set as pictures would have set them.
    void build(int answers = 1) {
        addCacher(false);
        setQuiz(1, answers, 2, {"Paris", "Rome", "Berlin", "Madrid", "Lisbonne", "Vienne", "Oslo"});
        createPanel(789, 300);
        rec->rowHeights[0] = 120;
        rec->rowHeights[1] = 80;
        rec->rowHeights[2] = 60;
    }
    void setCacher(bool on) {
        SendDlgItemMessageA(header, 33, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        relayoutRows(*rec);
    }
    void solve(int n) {
        const char* answers[] = {"", "Paris", "Rome", "Berlin", "Madrid", "Lisbonne", "Vienne", "Oslo"};
        int boxesPer = rec->answersPerQuestion;
        type((n - 1) * boxesPer + 1, answers[n]);
        if (boxesPer == 2) type((n - 1) * 2 + 2, ("B" + std::to_string(n)).c_str());
    }
    std::map<int, RECT> snapshot() {
        std::map<int, RECT> rects;
        for (const ControlInfo& c : controls())
            if (c.id != 156 && c.id != 2000) rects[c.id] = c.rect;
        return rects;
    }
    int top(int id) { return rectOf(id).top; }
    bool shown(int id) { return (GetWindowLongA(item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
};

TEST_F(RowLayoutTest, CacherBeforeAnythingIsFoundChangesNoPosition) {
    build();
    auto before = snapshot();
    setCacher(true);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RowLayoutTest, AFoundQuestionHidesItsPictureAndMovesItsRowControlsUp) {
    build();
    setCacher(true);
    auto before = snapshot();
    solve(2);
    EXPECT_FALSE(shown(9902));
    EXPECT_FALSE(shown(8002));
    for (int id : {2002, 4002, 5002}) EXPECT_EQ(top(id), before[id].top - 120) << id;
    for (auto& [id, rect] : snapshot())
        if (id % 1000 != 2 || id == 2000) EXPECT_EQ(rect, before[id]) << id;
}

TEST_F(RowLayoutTest, AFullRowCollapsesAndTheContentShrinks) {
    build();
    setCacher(true);
    int height = rec->contentHeight;
    SCROLLINFO range = scrollInfo(SB_VERT);
    ASSERT_EQ(range.nMax, height - 2);
    auto before = snapshot();
    solve(1);
    solve(2);
    solve(3);
    const int collapse = 120 + 65;
    EXPECT_EQ(rec->contentHeight, height - collapse);
    EXPECT_EQ(scrollInfo(SB_VERT).nMax, height - collapse - 2);
    EXPECT_EQ(rec->hideState[3], 2);
    for (int n = 4; n <= 7; ++n)
        for (int id : {2000 + n, 4000 + n, 5000 + n, 8000 + n, 9900 + n}) EXPECT_EQ(top(id), before[id].top - collapse) << id;

    // Question 7, alone in the last row, hides but never collapses its row.
    solve(7);
    EXPECT_FALSE(shown(9907));
    EXPECT_EQ(rec->hideState[7], 1);
    EXPECT_EQ(rec->contentHeight, height - collapse);
}

TEST_F(RowLayoutTest, UncheckingRestoresEveryRectangleAtAnyScrollPosition) {
    for (int scrolledNotches : {0, 3}) {
        build(2);
        for (int i = 0; i < scrolledNotches; ++i) SendMessageA(panel, WM_VSCROLL, kScrollWheelDown, 0);
        ASSERT_EQ(scrollInfo(SB_VERT).nPos, 50 * scrolledNotches);
        auto before = snapshot();
        int height = rec->contentHeight;
        setCacher(true);
        for (int n : {1, 2, 3, 5, 7}) solve(n);
        EXPECT_NE(snapshot(), before);
        setCacher(false);
        EXPECT_EQ(rec->contentHeight, height);
        int scrolledBy = 50 * scrolledNotches - scrollInfo(SB_VERT).nPos;
        for (auto& [id, rect] : snapshot()) {
            RECT expected = before[id];
            OffsetRect(&expected, 0, scrolledBy);
            EXPECT_EQ(rect, expected) << "control " << id << " scrolled " << scrolledNotches;
        }
        for (int n : {1, 2, 3, 5, 7}) {
            EXPECT_TRUE(shown(9900 + n)) << n;
            EXPECT_TRUE(shown(8000 + n)) << n;  // answer mode 2: solved questions show their hint
        }
        for (int n = 1; n <= 7; ++n) EXPECT_EQ(rec->hideState[n], 0);
        TearDown();
        panel = nullptr;
        SetUp();
    }
}

TEST_F(RowLayoutTest, AnswerCaptionsMoveOnlyWithTheirRow) {
    build(2);
    std::vector<HWND> captions;
    for (HWND c = GetWindow(panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgCtrlID(c) == 156) captions.push_back(c);
    ASSERT_EQ(captions.size(), 6u);  // two for each of the three grid rows
    std::vector<int> tops;
    for (HWND c : captions) tops.push_back(rectOf(c).top);
    setCacher(true);
    // Hiding the row's questions one by one, its first included, leaves them where they are.
    solve(2);
    for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(rectOf(captions[i]).top, tops[i]) << "caption " << i;
    solve(1);
    for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(rectOf(captions[i]).top, tops[i]) << "caption " << i;
    // The row collapses: its captions go up with its boxes, the later rows' with their rows.
    const int pictureHeight = 120;
    solve(3);
    const int collapse = pictureHeight + 65;
    for (size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(rectOf(captions[i]).top, tops[i] - (i < 2 ? pictureHeight : collapse)) << "caption " << i;
    setCacher(false);
    for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(rectOf(captions[i]).top, tops[i]) << "caption " << i;
}

TEST_F(RowLayoutTest, EndOfQuizHintsStayHiddenWhenRowsComeBack) {
    build();
    rec->answerMode = 4;
    setCacher(true);
    solve(1);
    solve(2);
    setCacher(false);
    EXPECT_TRUE(shown(9901));
    EXPECT_FALSE(shown(8001));
    EXPECT_FALSE(shown(8002));
}

}  // namespace

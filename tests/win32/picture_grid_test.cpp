// A picture quiz with real pictures (the picture tests' resources: IMG 401 a 40 x 30 JPEG,
// IMG 402 not a picture, IMG 403 a JPEG header without its picture, IMG 10401 the answer
// picture of question 1, PNG 405 45 x 50, PNG 406 a header with damaged data).
#include <windows.h>

#include "tests/win32/message_box_watch.h"
#include "tests/win32/panel_fixture.h"

namespace {

using PictureGridTest = PanelFixture;

HBITMAP pictureOf(HWND box) {
    return reinterpret_cast<HBITMAP>(SendMessageA(box, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

TEST_F(PictureGridTest, RowHeightFromItsPicturesAndMissingOnesCentred) {
    // Three questions only: a second row would load the broken PNGs 406 and 407. Picture 403
    // declares 40 x 30 but cannot be decoded: it counts as missing.
    setQuiz(1, 1, 0, {"A1", "A2", "A3"});
    createPanel();
    EXPECT_EQ(rec->rowHeights[0], 195);  // 40 x 30 fitted into 260 x 260
    EXPECT_EQ(rectOf(9901), at(46, 5, 260, 195));
    EXPECT_EQ(rectOf(9902), at(336, 5 + 97, 260, 0));
    EXPECT_EQ(rectOf(9903), at(626, 5 + 97, 260, 0));
    EXPECT_NE(pictureOf(item(9901)), nullptr);
    EXPECT_EQ(pictureOf(item(9902)), nullptr);
    int line = 5 + 195 + 10;
    EXPECT_EQ(rectOf(4001), at(46, line, 260, 20));
    EXPECT_EQ(rectOf(4003), at(626, line, 260, 20));
    EXPECT_EQ(rec->contentHeight, line + 60);
}

// Every picture is loaded while the rows are built, before the panel shows: a damaged PNG
// says so then, and its box is as a missing picture's, 260 wide and 0 high, centred in a row
// whose height the other pictures set.
TEST_F(PictureGridTest, ADamagedPictureIsToldWhileTheRowsAreBuiltAndTakesNoHeight) {
    setQuiz(1, 1, 0, {"A1", "A2", "A3", "A4", "A5", "A6"});
    std::vector<SeenMessage> seen;
    {
        MessageBoxWatch watch;
        panel = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_QUESTION_PANEL), window,
                                   QuestionPanelProc, 0);
        seen = watch.seen();
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(IsWindowVisible(panel));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Error: couldn't decode PNG resource");
    const int row2 = 5 + 195 + 10 + 60;
    EXPECT_EQ(rec->rowHeights[1], 260);  // 45 x 50 fitted into 260 x 260 is 233 x 260
    EXPECT_EQ(rectOf(9904), at(46, row2 + 130, 260, 0));
    EXPECT_EQ(rectOf(9905), at(336 + 13, row2, 233, 260));
    EXPECT_EQ(rectOf(9906), at(626, row2 + 130, 260, 0));
    EXPECT_EQ(pictureOf(item(9906)), nullptr);
    EXPECT_EQ(rectOf(4006), at(626, row2 + 260 + 10, 260, 20));
}

TEST_F(PictureGridTest, SolvingShowsTheAnswerPictureWhenThereIsOne) {
    setQuiz(1, 1, 1, {"Paris", "Rome"});
    createPanel();
    HBITMAP question = pictureOf(item(9901));
    ASSERT_NE(question, nullptr);
    type(1, "Paris");
    HBITMAP answer = pictureOf(item(9901));
    EXPECT_NE(answer, nullptr);
    EXPECT_NE(answer, question);
    // No answer picture for question 2: its box keeps what it had.
    type(2, "Rome");
    EXPECT_EQ(pictureOf(item(9902)), nullptr);
    // A later wrong answer leaves the answer picture in place.
    type(1, "Lyon");
    EXPECT_EQ(pictureOf(item(9901)), answer);
}

}  // namespace

// A picture quiz with real pictures (the picture tests' resources: IMG 401 a 40 x 30 JPEG,
// IMG 402 not a picture, IMG 10401 the answer picture of question 1).
#include <windows.h>

#include "tests/win32/panel_fixture.h"

namespace {

using PictureGridTest = PanelFixture;

HBITMAP pictureOf(HWND box) {
    return reinterpret_cast<HBITMAP>(SendMessageA(box, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

TEST_F(PictureGridTest, RowHeightFromItsPicturesAndMissingOnesCentred) {
    // Three questions only: a second row would load the broken PNGs 405 to 407.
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

// A large picture grid shows every picture once the panel's creation returns: each row's three
// pictures are loaded while the rows are built, and so are the answer pictures of restored
// answers. Resources: large_grid.rc (30 question pictures fitted to 260 x 195; answer pictures
// of questions 2, 23 and 26 fitted to 260 x 260).
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/win32/panel_fixture.h"

namespace {

constexpr int kQuestions = 30;
constexpr char kProgressName[] = "grid_pictures_test.txt";
constexpr int kRowPitch = 195 + 10 + 60;  // picture, gap, answer line; no hint lines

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

class LargeGrid : public PanelFixture {
protected:
    HWND box(int question) const { return item(kPictureBoxBaseId + question); }
};

TEST_F(LargeGrid, EveryPictureIsInItsBoxWhenThePanelIsBuilt) {
    setQuiz(1, 1, 0, answers());
    createPanel();
    for (int n = 1; n <= kQuestions; ++n) {
        int column = (n - 1) % 3, row = (n - 1) / 3;
        EXPECT_EQ(rectOf(box(n)), at(290 * column + 46, 5 + kRowPitch * row, 260, 195)) << n;
        EXPECT_EQ(pictureSize(box(n)), kQuestionPicture) << n;
    }
}

// Answers restored from the progress file are graded while the rows are built: their answer
// pictures replace the question pictures at once, in view or not.
TEST_F(LargeGrid, RestoredAnswerPicturesAreShownAtOnce) {
    std::string progress;
    for (int n = 1; n <= kQuestions; ++n)
        progress += (n == 2 || n == 23 || n == 29 ? "reponse " + std::to_string(n) : std::string()) + "\r\n";
    writeWholeFile(kProgressName, progress);
    setQuiz(1, 1, 1, answers());
    createPanel();
    EXPECT_EQ(headerText(32), " 3 / 30");
    EXPECT_EQ(pictureSize(box(2)), kAnswerPicture);
    EXPECT_EQ(pictureSize(box(23)), kAnswerPicture);
    EXPECT_EQ(pictureSize(box(29)), kQuestionPicture);  // no answer picture: the question's stays

    // Solved later, out of view: the answer picture comes at once too.
    type(26, "reponse 26");
    EXPECT_EQ(word(26), "BRAVO");
    EXPECT_EQ(pictureSize(box(26)), kAnswerPicture);
}

}  // namespace

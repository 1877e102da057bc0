// The packed sample picture quiz (samples/images.exe) driven from outside: its pictures fitted
// into their 260 x 260 cells, the JPEG and PNG paths, and the answer picture that replaces a
// question's picture once it is solved, the same at every load. Then a quiz of ten rows
// (tests/e2e/quizzes/pictures_large.exe), whose pictures out of view are decoded after the
// window shows: on screen every picture is in its box at every scroll step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

#include "picture_quiz.h"

using namespace e2e;

namespace {

const std::string kQuiz = std::string(TAMZO_BUILD_DIR) + "/samples/images.exe";
const std::string kShots = TAMZO_SCREENSHOTS;

// Where each picture of the sample lands: its cell is 260 wide at x 46, 336 or 626, and the
// row is as high as its tallest fitted picture (195, then 260 and 260); the row pitch is the
// picture height plus 150 (answer mode 3 has hint lines).
struct Cell {
    int question;
    const char* file;
    int width, height;  // fitted into 260 x 260
    int rowTop, rowHeight;
};
const Cell kCells[] = {
    {1, "520 x 390 JPEG", 260, 195, 5, 195},    {2, "300 x 200 JPEG", 260, 173, 5, 195},
    {3, "100 x 50 JPEG", 260, 130, 5, 195},     {4, "200 x 200 RGBA PNG", 260, 260, 350, 260},
    {5, "500 x 300 JPEG", 260, 156, 350, 260},  {6, "180 x 440 JPEG", 106, 260, 350, 260},
    {7, "45 x 50 palette PNG", 233, 260, 760, 260}, {8, "1000 x 333 JPEG", 260, 86, 760, 260},
    {9, "390 x 450 JPEG", 225, 260, 760, 260},
};

// The picture box's pixels, saved as a PNG file (kept for people to look at) and read back.
std::string capture(HWND box, const std::string& name) {
    std::string path = kShots + "/" + name + ".png";
    EXPECT_TRUE(screenshot(screenRect(box), path)) << path;
    return fileContent(path);
}

// A pixel of a picture box, at a fraction of its width and height.
COLORREF pixelAt(HWND box, double fx, double fy) {
    RECT r = screenRect(box);
    return screenPixel(r.left + static_cast<int>((r.right - r.left) * fx), r.top + static_cast<int>((r.bottom - r.top) * fy));
}

std::string rgb(COLORREF c) {
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}

// JPEG and the halftone stretch move colours a little.
::testing::AssertionResult looksLike(COLORREF actual, COLORREF expected) {
    int d = std::abs(GetRValue(actual) - GetRValue(expected)) + std::abs(GetGValue(actual) - GetGValue(expected)) +
            std::abs(GetBValue(actual) - GetBValue(expected));
    if (d <= 60) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << rgb(actual) << " instead of about " << rgb(expected);
}

struct Probe {
    int question;
    double fx, fy;
    COLORREF colour;
};

void expectColours(PictureQuiz& quiz, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        HWND box = quiz.control(pictureBoxId(p.question));
        ASSERT_TRUE(quiz.inView(box)) << "picture " << p.question << " is not in view";
        // The first paint, or the one after a scroll, may come a moment after the window shows.
        // The wait's own reading is the verdict: a second reading could fall on a moment when
        // the screen lags behind the box's place (a repaint under way).
        std::string seen;
        bool shown = waitUntil(
            [&] {
                ::testing::AssertionResult r = looksLike(pixelAt(box, p.fx, p.fy), p.colour);
                seen = r.message();
                return static_cast<bool>(r);
            },
            2000);
        EXPECT_TRUE(shown) << "picture " << p.question << " at " << p.fx << ", " << p.fy << ": " << seen;
    }
}

const COLORREF kBand = RGB(0x20, 0x20, 0x20);  // the dark band that carries an answer's name

// The box's pixels once they are `expected` (a repaint may come a moment after the change), or
// what they still are after two seconds.
std::string captureWhenShowing(HWND box, const std::string& name, const std::string& expected) {
    std::string shown;
    waitUntil([&] { return (shown = capture(box, name)) == expected; }, 2000);
    return shown;
}

// The box's pixels once they differ from `before` and two readings in a row agree (a
// capture taken while the new picture is being drawn is not the picture), or after two seconds.
std::string captureWhenChanged(HWND box, const std::string& name, const std::string& before) {
    std::string shown, last;
    waitUntil(
        [&] {
            last = shown;
            shown = capture(box, name);
            return shown != before && shown == last;
        },
        2000);
    return shown;
}

TEST(PictureSample, PicturesAreFittedAndCentredInTheirCells) {
    PictureQuiz quiz(kQuiz, freshScratchDir("pictures-fit", "images"));
    ASSERT_TRUE(quiz.open());
    EXPECT_EQ(windowText(quiz.app().mainWindow()), "Drapeaux et formes");
    EXPECT_EQ(quiz.score(), " 0 / 9");
    ASSERT_NE(quiz.header(kCacherId), nullptr);
    EXPECT_EQ(windowText(quiz.header(kCacherId)), "Cacher");

    for (const Cell& c : kCells) {
        HWND box = quiz.control(pictureBoxId(c.question));
        ASSERT_NE(box, nullptr) << c.question;
        int left = 290 * ((c.question - 1) % 3) + 46;
        RECT r = rectInParent(box);
        EXPECT_EQ(r.left, left + (260 - c.width) / 2) << c.file;
        EXPECT_EQ(r.top, c.rowTop + (c.rowHeight - c.height) / 2) << c.file;
        EXPECT_EQ(r.right - r.left, c.width) << c.file;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.file;
        EXPECT_TRUE(isVisible(box)) << c.file;
        EXPECT_FALSE(isVisible(quiz.control(hintLineId(c.question)))) << "hint line " << c.question;
    }
    screenshot(screenRect(quiz.app().mainWindow()), kShots + "/pictures-top.png");
    // The flags' bands, stretched across the whole box.
    expectColours(quiz, {{1, 0.15, 0.5, RGB(0x00, 0x55, 0xA4)},
                         {1, 0.5, 0.5, RGB(255, 255, 255)},
                         {1, 0.85, 0.5, RGB(0xEF, 0x41, 0x35)},
                         {2, 0.15, 0.5, RGB(0x00, 0x92, 0x46)},
                         {2, 0.85, 0.5, RGB(0xCE, 0x2B, 0x37)},
                         {3, 0.5, 0.15, RGB(0xED, 0x29, 0x39)},
                         {3, 0.5, 0.5, RGB(255, 255, 255)}});

    // The second row: the RGBA PNG, a wide flag, the tall traffic light.
    EXPECT_EQ(quiz.wheelDown(3), 300);
    screenshot(screenRect(quiz.app().mainWindow()), kShots + "/pictures-middle.png");
    expectColours(quiz, {{4, 0.5, 0.6, RGB(0xF7, 0x93, 0x1E)},
                         {5, 0.5, 0.15, RGB(0, 0, 0)},
                         {5, 0.5, 0.85, RGB(0xFF, 0xCE, 0x00)},
                         {6, 0.5, 85.0 / 440, RGB(0xE0, 0x20, 0x20)},
                         {6, 0.5, 355.0 / 440, RGB(0x20, 0xB0, 0x40)}});

    // The last row (the panel stops at the end of the content).
    EXPECT_GT(quiz.wheelDown(4), 0);
    screenshot(screenRect(quiz.app().mainWindow()), kShots + "/pictures-bottom.png");
    expectColours(quiz, {{7, 0.5, 0.5, RGB(0xFF, 0xD7, 0x00)},
                         {7, 0.05, 0.05, RGB(0x1E, 0x3C, 0x8C)},
                         {8, 0.03, 0.5, RGB(0xFF, 0xF8, 0xE0)},
                         {9, 0.15, 0.5, RGB(0, 0, 0)},
                         {9, 0.5, 0.5, RGB(0xFD, 0xDA, 0x24)}});
    quiz.closeNormally();
}

// The answer pictures are stored with the 4-bit halves of each byte exchanged; each load
// undoes that on a copy, so a second load, in the same run or the next, shows the same picture.
TEST(PictureSample, SolvingShowsTheAnswerPictureTheSameAtEveryLoad) {
    std::string dir = freshScratchDir("pictures-answer", "images");
    std::string solved;
    RECT before;
    {
        PictureQuiz quiz(kQuiz, dir);
        ASSERT_TRUE(quiz.open());
        HWND box = quiz.control(pictureBoxId(1));
        before = rectInParent(box);
        expectColours(quiz, {{1, 0.15, 0.5, RGB(0x00, 0x55, 0xA4)}});  // painted
        std::string question = capture(box, "answer-q1-question");
        ASSERT_TRUE(quiz.answer(1, "France"));
        solved = captureWhenChanged(box, "answer-q1-solved", question);
        EXPECT_NE(solved, question) << "the picture did not change";
        RECT after = rectInParent(box);
        EXPECT_TRUE(EqualRect(&before, &after)) << "the picture box changed its size or place";
        EXPECT_TRUE(looksLike(pixelAt(box, 0.04, 0.9), kBand));  // the name's band
        EXPECT_TRUE(looksLike(pixelAt(box, 0.15, 0.3), RGB(0x00, 0x55, 0xA4)));
        HWND hint = quiz.control(hintLineId(1));
        EXPECT_TRUE(isVisible(hint));
        EXPECT_EQ(windowText(hint), "Bleu, blanc, rouge depuis 1794.");
        EXPECT_EQ(quiz.score(), " 1 / 9");
        EXPECT_EQ(quiz.code(), "Bon \x9C" "il");

        // Unsolved again: the hint goes, the answer picture stays; solved again: it is loaded
        // a second time.
        ASSERT_TRUE(quiz.answer(1, "", "?"));
        EXPECT_FALSE(isVisible(hint));
        EXPECT_EQ(captureWhenShowing(box, "answer-q1-unsolved", solved), solved);
        ASSERT_TRUE(quiz.answer(1, "FRANCE"));
        EXPECT_EQ(captureWhenShowing(box, "answer-q1-solved-again", solved), solved);
        quiz.closeNormally();
    }
    {
        // The saved answer is graded at start: the answer picture is there at once.
        PictureQuiz quiz(kQuiz, dir);
        ASSERT_TRUE(quiz.open());
        EXPECT_EQ(windowText(quiz.control(answerBoxId(1))), "FRANCE");
        EXPECT_EQ(quiz.word(1), "BRAVO");
        EXPECT_EQ(captureWhenShowing(quiz.control(pictureBoxId(1)), "answer-q1-restored", solved), solved);
        quiz.closeNormally();
    }
    {
        PictureQuiz quiz(kQuiz, freshScratchDir("pictures-answer-again", "images"));
        ASSERT_TRUE(quiz.open());
        ASSERT_TRUE(quiz.answer(1, "france"));
        EXPECT_EQ(captureWhenShowing(quiz.control(pictureBoxId(1)), "answer-q1-next-run", solved), solved);
        quiz.closeNormally();
    }
}

// Further down: a PNG answer picture (stored as a plain PNG, not exchanged) and an answer with
// an accent, reached by scrolling with the wheel.
TEST(PictureSample, PngAnswerPictureAndAccentedAnswerFurtherDown) {
    PictureQuiz quiz(kQuiz, freshScratchDir("pictures-further", "images"));
    ASSERT_TRUE(quiz.open());
    EXPECT_EQ(quiz.wheelDown(3), 300);
    HWND triangle = quiz.control(pictureBoxId(4));
    std::string question = capture(triangle, "answer-q4-question");
    ASSERT_TRUE(quiz.answer(4, "Triangle"));
    EXPECT_NE(captureWhenChanged(triangle, "answer-q4-solved", question), question);
    EXPECT_TRUE(looksLike(pixelAt(triangle, 0.04, 0.9), kBand));
    EXPECT_EQ(windowText(quiz.control(hintLineId(4))), "Trois c\xF4t\xE9s, trois angles.");
    EXPECT_TRUE(isVisible(quiz.control(hintLineId(4))));

    EXPECT_GT(quiz.wheelDown(4), 0);
    HWND star = quiz.control(pictureBoxId(7));
    question = capture(star, "answer-q7-question");
    ASSERT_TRUE(quiz.answer(7, "etoile", "Quasiment"));  // the accent counts
    ASSERT_TRUE(quiz.answer(7, "\xC9toile"));             // the case does not
    EXPECT_NE(captureWhenChanged(star, "answer-q7-solved", question), question);
    EXPECT_TRUE(looksLike(pixelAt(star, 0.04, 0.9), kBand));
    EXPECT_TRUE(isVisible(quiz.control(hintLineId(7))));
    EXPECT_EQ(quiz.score(), " 2 / 9");
    EXPECT_EQ(quiz.code(), "Deux/9");
    screenshot(screenRect(quiz.app().mainWindow()), kShots + "/pictures-solved-bottom.png");
    quiz.closeNormally();
}

// The large quiz cycles through the seven test pictures; each is one colour with a white
// number in its middle, and every answer picture is grey.
const std::string kLargeQuiz = std::string(TAMZO_BUILD_DIR) + "/tests/e2e/quizzes/pictures_large.exe";
constexpr int kLargeQuestions = 30;
const COLORREF kTestPictureColours[7] = {RGB(200, 30, 30),  RGB(30, 160, 60),  RGB(30, 81, 199),  RGB(231, 200, 31),
                                         RGB(141, 40, 180), RGB(240, 140, 20), RGB(242, 140, 180)};
const COLORREF kAnswerGrey = RGB(128, 128, 128);
const char* const kTestColourWords[7] = {"rouge", "vert", "bleu", "jaune", "violet", "orange", "rose"};

COLORREF questionColour(int n) { return kTestPictureColours[(n - 1) % 7]; }
std::string rightAnswer(int n) { return std::string(kTestColourWords[(n - 1) % 7]) + " " + std::to_string(n); }

// A point in the picture's plain colour, away from its number: 12% in from the box's corner.
POINT probeOf(HWND box) {
    RECT r = screenRect(box);
    return {r.left + (r.right - r.left) * 12 / 100 + 1, r.top + (r.bottom - r.top) * 12 / 100 + 1};
}

// Whether the probe lies in the part of the panel that is drawn (not under its scroll bars).
bool probeInView(PictureQuiz& quiz, HWND box) {
    RECT view = screenRect(quiz.app().panel(Panel::Question));
    POINT p = probeOf(box);
    return p.x > view.left && p.x < view.right - 20 && p.y > view.top && p.y < view.bottom - 20;
}

// Every picture whose probe is in view shows its colour there (a repaint may lag a moment);
// `expected` gives the colour of question n. Returns how many were in view.
int expectPicturesOnScreen(PictureQuiz& quiz, const std::function<COLORREF(int)>& expected, const std::string& where) {
    int inView = 0;
    for (int n = 1; n <= kLargeQuestions; ++n) {
        HWND box = quiz.control(pictureBoxId(n));
        if (!box || !isVisible(box) || !probeInView(quiz, box)) continue;
        ++inView;
        POINT p = probeOf(box);
        bool shown = waitUntil([&] { return looksLike(screenPixel(p.x, p.y), expected(n)); }, 2000);
        EXPECT_TRUE(shown) << "picture " << n << " " << where << ": " << looksLike(screenPixel(p.x, p.y), expected(n)).message();
    }
    return inView;
}

TEST(LargePictureQuiz, EveryPictureInViewIsOnScreenAtEveryScrollStep) {
    PictureQuiz quiz(kLargeQuiz, freshScratchDir("pictures-large-scroll", "pictures_large"));
    ASSERT_TRUE(quiz.open());
    EXPECT_EQ(quiz.score(), " 0 / 30");
    EXPECT_EQ(expectPicturesOnScreen(quiz, questionColour, "at start"), 6);
    // Notch by notch down to the last row (a notch lost under load is turned again).
    HWND last = quiz.control(pictureBoxId(kLargeQuestions));
    int moved = 0;
    for (int notch = 0; notch < 60 && !probeInView(quiz, last); ++notch) {
        moved += quiz.wheelDown(1);
        expectPicturesOnScreen(quiz, questionColour, "after " + std::to_string(moved) + " pixels");
    }
    ASSERT_TRUE(probeInView(quiz, last)) << "the last row never came into view";
    EXPECT_GT(moved, 2000);
    screenshot(screenRect(quiz.app().mainWindow()), kShots + "/pictures-large-bottom.png");
    quiz.closeNormally();
}

// Answers saved earlier are graded at start: rows far below show their answer pictures and
// hint lines when they are scrolled to, and the others keep their question pictures.
TEST(LargePictureQuiz, RestoredAnswersShowTheirPicturesWhereverTheyAre) {
    const std::string dir = freshScratchDir("pictures-large-restore", "pictures_large");
    const int solved[] = {2, 23, 29};
    std::string progress;
    for (int n = 1; n <= kLargeQuestions; ++n)
        progress += (std::find(std::begin(solved), std::end(solved), n) != std::end(solved) ? rightAnswer(n) : "") + "\r\n";
    FILE* file = std::fopen(winePath(dir + "/pictures_large.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(progress.data(), 1, progress.size(), file);
    std::fclose(file);

    PictureQuiz quiz(kLargeQuiz, dir);
    ASSERT_TRUE(quiz.open());
    EXPECT_EQ(quiz.score(), " 3 / 30");
    auto expected = [&](int n) {
        return std::find(std::begin(solved), std::end(solved), n) != std::end(solved) ? kAnswerGrey : questionColour(n);
    };
    expectPicturesOnScreen(quiz, expected, "at start");
    for (int n : solved) {
        EXPECT_EQ(quiz.word(n), "BRAVO") << n;
        EXPECT_TRUE(isVisible(quiz.control(hintLineId(n)))) << n;
        EXPECT_EQ(windowText(quiz.control(hintLineId(n))), "indice " + std::to_string(n));
        for (int notch = 0; notch < 40 && !probeInView(quiz, quiz.control(pictureBoxId(n))); ++notch) quiz.wheelDown(1);
        ASSERT_TRUE(probeInView(quiz, quiz.control(pictureBoxId(n)))) << "picture " << n << " never came into view";
        expectPicturesOnScreen(quiz, expected, "near question " + std::to_string(n));
    }
    screenshot(screenRect(quiz.app().mainWindow()), kShots + "/pictures-large-restored.png");
    quiz.closeNormally();
}

}  // namespace

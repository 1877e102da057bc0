// Playing the packed sample text quiz with real key presses and clicks: feedback words and
// their colours, Tab, F1, F2, saving on close, restoring at the next start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "quiz_app.h"
#include "scratch.h"

using namespace e2e;

namespace {

const std::string kQuiz = std::string(TAMZO_BUILD_DIR) + "/samples/texte.exe";

std::string freshDir(const char* name) { return scratchDirectory(name, "texte"); }

void writeFile(const std::string& path, const std::string& content) {
    FILE* f = std::fopen(winePath(path).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

std::string lines(std::initializer_list<const char*> texts) {
    std::string out;
    for (const char* t : texts) out += std::string(t) + "\r\n";
    return out;
}

class PlaySample : public ::testing::Test {
protected:
    void start(const std::string& dir) {
        app.reset(new QuizApp(kQuiz, dir));
        ASSERT_TRUE(app->started());
        ASSERT_TRUE(app->waitForMainWindow()) << "no window";
    }
    HWND box(int k) { return app->control(Panel::Question, 4000 + k); }
    HWND label(int k) { return app->control(Panel::Question, 5000 + k); }
    std::string word(int k) { return windowText(label(k)); }
    std::string score() { return windowText(app->control(Panel::Header, 32)); }
    std::string code() { return windowText(app->control(Panel::Header, 30)); }
    // Clicks into answer box k, types text and releases Enter there.
    void answer(int k, const std::string& text) {
        app->click(box(k));
        EXPECT_TRUE(waitUntil([&] { return app->focus() == box(k); }, 3000)) << "box " << k << " has no focus";
        app->type(text);
        app->key(VK_RETURN);
    }
    bool wordBecomes(int k, const std::string& expected) {
        return waitUntil([&] { return word(k) == expected; }, 5000);
    }
    void closeNormally() {
        app->close();
        EXPECT_EQ(app->waitForExit(), 0);
    }

    std::unique_ptr<QuizApp> app;
};

TEST_F(PlaySample, EnterShowsTheFeedbackWordAndTheScore) {
    start(freshDir("play-words"));
    EXPECT_EQ(windowText(app->mainWindow()), "Petit tour de France");
    EXPECT_EQ(score(), " 0 / 10");
    EXPECT_EQ(word(1), "?");

    struct Case {
        int box;
        const char* typed;
        const char* word;
    } cases[] = {
        {1, "  seine ", "BRAVO"},
        {2, "Toulouze", "Quasiment"},
        {4, "Alsaec", "Anagramme"},
        {5, "xyz", "FAUX"},
        {10, "Renn\xE9s", "Quasiment"},  // an accented letter, typed as such
        {8, "Chenonceau", "BRAVO"},
    };
    for (const Case& c : cases) {
        answer(c.box, c.typed);
        EXPECT_TRUE(wordBecomes(c.box, c.word)) << c.typed << " gave " << word(c.box);
    }
    EXPECT_EQ(windowText(box(10)), "Renn\xE9s");
    EXPECT_EQ(score(), " 2 / 10");
    EXPECT_EQ(code(), "Deux/10");

    // Clearing a right answer takes the point back.
    app->click(box(1));
    app->key(VK_DELETE);
    app->key(VK_RETURN);
    EXPECT_TRUE(wordBecomes(1, "?"));
    EXPECT_EQ(score(), " 1 / 10");
    EXPECT_EQ(code(), "D\xE9part");
    closeNormally();
}

// Waits (bounded) for the painted colour inside a control's border, away from its text.
::testing::AssertionResult paintedInside(HWND w, COLORREF expected) {
    RECT r = screenRect(w);
    COLORREF seen = 0;
    bool ok = waitUntil([&] { return (seen = screenPixel(r.left + 2, r.top + 2)) == expected; }, 5000);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "painted " << std::hex << seen << ", expected " << expected;
}

TEST_F(PlaySample, LabelColoursFollowTheirWords) {
    start(freshDir("play-colours"));
    // Widen the frame so that the whole 900-pixel row is in view.
    RECT frame = screenRect(app->mainWindow());
    SetWindowPos(app->mainWindow(), nullptr, 4, frame.top, 1016, 600, SWP_NOZORDER);
    app->settle();
    answer(1, "Seine");
    answer(2, "Toulouze");
    answer(3, "Everest");
    answer(4, "Alsaec");
    ASSERT_TRUE(wordBecomes(4, "Anagramme"));
    app->click(box(6));  // the focus leaves box 4; box 6 stays empty ("?")

    EXPECT_TRUE(paintedInside(label(1), RGB(0, 255, 0)));
    EXPECT_TRUE(paintedInside(label(2), RGB(255, 203, 38)));
    EXPECT_TRUE(paintedInside(label(3), RGB(255, 0, 0)));
    EXPECT_TRUE(paintedInside(label(4), RGB(255, 100, 0)));
    EXPECT_TRUE(paintedInside(label(6), GetSysColor(COLOR_3DFACE)));
    EXPECT_TRUE(paintedInside(app->control(Panel::Question, 3000), RGB(255, 255, 192)));
    // Number labels are drawn transparently on the quiz's own background colour.
    EXPECT_TRUE(paintedInside(app->control(Panel::Question, 2000), RGB(0x5A, 0x5F, 0x96)));
    screenshot(screenRect(app->mainWindow()), std::string(TAMZO_SCREENSHOTS) + "/sample-text-colours.png");
    closeNormally();
}

TEST_F(PlaySample, TabMovesOnAndGradesTheBoxItLeaves) {
    start(freshDir("play-tab"));
    app->click(box(1));
    app->type("Seine");
    app->key(VK_TAB);
    EXPECT_TRUE(wordBecomes(1, "BRAVO"));
    EXPECT_EQ(app->focus(), box(2));
    EXPECT_EQ(windowText(box(1)), "Seine");  // no tab character inserted
    // Entering a box selects its text: typing replaces it.
    app->type("Lyon");
    app->key(VK_TAB);
    EXPECT_TRUE(wordBecomes(2, "FAUX"));
    app->keyDown(VK_SHIFT);
    app->key(VK_TAB);
    app->keyUp(VK_SHIFT);
    app->type("Toulouse");
    app->key(VK_RETURN);
    EXPECT_TRUE(wordBecomes(2, "BRAVO"));
    EXPECT_EQ(windowText(box(2)), "Toulouse");
    closeNormally();
}

TEST_F(PlaySample, F1SpreadsTheAnswerIntoEveryUnsolvedBox) {
    start(freshDir("play-f1"));
    answer(1, "Seine");
    ASSERT_TRUE(wordBecomes(1, "BRAVO"));
    app->click(box(9));
    app->type("Loire");
    app->key(VK_F1);
    EXPECT_TRUE(wordBecomes(9, "BRAVO"));
    EXPECT_EQ(windowText(box(1)), "Seine");  // a solved box keeps its answer
    for (int k = 2; k <= 10; ++k) {
        EXPECT_EQ(windowText(box(k)), "Loire") << k;
        if (k != 9) EXPECT_NE(word(k), "?") << k;
    }
    EXPECT_EQ(app->focus(), box(9));
    EXPECT_EQ(score(), " 2 / 10");
    closeNormally();
}

TEST_F(PlaySample, F2AndClosingSaveAndTheNextStartRestoresAndRegrades) {
    std::string dir = freshDir("play-save");
    start(dir);
    answer(1, "Seine");
    answer(3, "Mont   Blanc");
    answer(4, "Alsaec");
    app->key(VK_F2);
    EXPECT_TRUE(waitUntil([&] { return fileExists(dir + "/texte.txt"); }));
    EXPECT_EQ(fileContent(dir + "/texte.txt"), lines({"Seine", "", "Mont   Blanc", "Alsaec", "", "", "", "", "", ""}));

    answer(10, "Rennes");
    closeNormally();
    EXPECT_EQ(fileContent(dir + "/texte.txt"),
              lines({"Seine", "", "Mont   Blanc", "Alsaec", "", "", "", "", "", "Rennes"}));

    start(dir);
    EXPECT_EQ(windowText(box(3)), "Mont   Blanc");
    EXPECT_EQ(word(1), "BRAVO");
    EXPECT_EQ(word(3), "BRAVO");
    EXPECT_EQ(word(4), "Anagramme");
    EXPECT_EQ(word(2), "?");
    EXPECT_EQ(score(), " 3 / 10");
    EXPECT_EQ(code(), "Bon d\xE9" "but");
    closeNormally();
}

TEST_F(PlaySample, ALongSavedLineComesBackAsItsFirst64Bytes) {
    std::string dir = freshDir("play-long");
    std::string seventy = std::string(60, 'x') + "0123456789";
    writeFile(dir + "/texte.txt", lines({seventy.c_str(), "Toulouse"}));
    start(dir);
    EXPECT_EQ(windowText(box(1)), seventy.substr(0, 64));
    EXPECT_EQ(windowText(box(2)), "Toulouse");
    EXPECT_EQ(word(2), "BRAVO");
    EXPECT_EQ(score(), " 1 / 10");
    closeNormally();
}

TEST_F(PlaySample, KillingTheProgramDuringSavesNeverLeavesAPartFile) {
    std::string dir = freshDir("play-kill");
    auto progress = [](const char* fifth) {
        return lines({"Seine", "Toulouse", "", "", fifth, "", "", "", "", ""});
    };
    writeFile(dir + "/texte.txt", progress(""));
    // Wherever the kill lands (before, during or after the save), the file is either the
    // previous progress or the new one, whole.
    for (int round = 0; round < 6; ++round) {
        start(dir);
        std::string previous = fileContent(dir + "/texte.txt");
        const char* typed = round % 2 ? "Corse" : "Corsica";
        app->click(box(5));
        ASSERT_TRUE(waitUntil([&] { return app->focus() == box(5); }, 3000))
            << "round " << round << " focus id " << GetDlgCtrlID(app->focus()) << " box top " << screenRect(box(5)).top
            << " main top " << screenRect(app->mainWindow()).top;
        app->type(typed);
        std::vector<INPUT> f2(2);
        for (INPUT& in : f2) {
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = VK_F2;
        }
        f2[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, f2.data(), sizeof(INPUT));
        Sleep(round * 3);  // vary where the kill lands; the check holds for every place
        app->kill();
        std::string after = fileContent(dir + "/texte.txt");
        EXPECT_TRUE(after == previous || after == progress(typed)) << "round " << round << ":\n" << after;
    }
}

}  // namespace

// Playing the packed sample text quiz with real key presses and clicks: feedback words and
// their colours, Tab, F1, F2, saving on close, restoring at the next start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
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

// A progress file that cannot be replaced (read-only): F2 and "Sauver" say which file, and
// closing asks whether to lose the answers; cancelling keeps the window and what was typed.
TEST_F(PlaySample, AnUnwritableProgressFileIsToldAndClosingCanBeCancelled) {
    const std::string path = std::string(TAMZO_E2E_SCRATCH) + "/play-readonly/texte.txt";
    SetFileAttributesA(winePath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    std::string dir = freshDir("play-readonly");
    const std::string saved = lines({"", "Toulouse"});
    writeFile(path, saved);
    ASSERT_TRUE(SetFileAttributesA(winePath(path).c_str(), FILE_ATTRIBUTE_READONLY));
    start(dir);
    answer(1, "Seine");
    ASSERT_TRUE(wordBecomes(1, "BRAVO"));
    auto expectWarning = [&](const char* how, MessageBoxInfo& warning) {
        ASSERT_TRUE(app->waitForMessageBox(warning)) << how << ": no message";
        EXPECT_EQ(warning.caption, "Tamzo") << how;
        EXPECT_NE(warning.text.find("texte.txt"), std::string::npos) << how << ": " << warning.text;
        EXPECT_NE(warning.text.find("enregistr"), std::string::npos) << how << ": " << warning.text;
    };
    struct Way {
        const char* name;
        std::function<void()> save;
    } ways[] = {
        {"F2", [&] { app->key(VK_F2); }},
        {"Sauver", [&] { app->click(app->control(Panel::Header, 27)); }},
    };
    for (const Way& way : ways) {
        way.save();
        MessageBoxInfo warning;
        expectWarning(way.name, warning);
        if (warning.window) app->pressOk(warning);
    }
    // Closing: Cancel keeps playing, OK closes without the answers.
    app->close();
    MessageBoxInfo warning;
    expectWarning("close", warning);
    ASSERT_NE(warning.window, nullptr);
    app->pressButton(warning, IDCANCEL);
    app->settle();
    EXPECT_TRUE(IsWindowVisible(app->mainWindow()));
    EXPECT_EQ(windowText(box(1)), "Seine");
    EXPECT_EQ(score(), " 2 / 10");
    app->close();
    expectWarning("close again", warning);
    ASSERT_NE(warning.window, nullptr);
    app->pressOk(warning);
    EXPECT_EQ(app->waitForExit(), 0);
    EXPECT_EQ(fileContent(path), saved);
    SetFileAttributesA(winePath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

void putOnClipboard(const std::string& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    ASSERT_NE(memory, nullptr);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    ASSERT_TRUE(waitUntil([] { return OpenClipboard(nullptr) != 0; }, 3000));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

// Ctrl+V into a box: a pasted tab or line break arrives as a space, which the grading folds
// like a typed one.
TEST_F(PlaySample, PastedTabsAndLineBreaksBecomeSpaces) {
    std::string dir = freshDir("play-paste");
    start(dir);
    // Wine can drop the first key event of a process: spend it on a Shift, not on Ctrl.
    app->key(VK_SHIFT);
    struct Case {
        const char* pasted;
        const char* boxText;
        const char* word;  // null: whatever the grading says
    } cases[] = {
        {"Toulouse\t", "Toulouse ", "BRAVO"},
        {"\tToulouse\r\n", " Toulouse ", "BRAVO"},
        {"Tou\r\nlouse", "Tou louse", nullptr},
        {"Tou\tlou\nse", "Tou lou se", nullptr},
    };
    for (const Case& c : cases) {
        putOnClipboard(c.pasted);
        app->click(box(2));
        ASSERT_TRUE(waitUntil([&] { return app->focus() == box(2); }, 3000));
        // Empty the box: the click put the caret where it landed.
        app->key(VK_END);
        app->keyDown(VK_SHIFT);
        app->key(VK_HOME);
        app->keyUp(VK_SHIFT);
        app->key(VK_DELETE);
        app->keyDown(VK_CONTROL);
        app->key('V');
        app->keyUp(VK_CONTROL);
        EXPECT_TRUE(waitUntil([&] { return windowText(box(2)) == c.boxText; }, 5000))
            << "pasted \"" << c.pasted << "\", the box reads \"" << windowText(box(2)) << "\"";
        app->key(VK_RETURN);
        if (c.word) EXPECT_TRUE(wordBecomes(2, c.word)) << c.pasted << ": " << word(2);
    }
    closeNormally();
}

// Two copies of one quiz in one folder would share its progress file: the second start brings
// the first window to the front and ends, and the first one's answers are saved as usual. A
// copy started in another folder plays on its own.
TEST_F(PlaySample, ASecondCopyInTheSameFolderBringsTheFirstForward) {
    std::string dir = freshDir("play-two-copies");
    start(dir);
    // Lower case: the point is the saved line, not Shift, whose first press a busy Wine can lose.
    answer(1, "seine");
    ASSERT_TRUE(wordBecomes(1, "BRAVO"));
    SendMessageA(app->mainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(waitUntil([&] { return IsIconic(app->mainWindow()) != 0; }));

    QuizApp second(kQuiz, dir);
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.waitForExit(), 0);
    EXPECT_FALSE(second.waitForMainWindow(0));
    EXPECT_TRUE(waitUntil([&] { return !IsIconic(app->mainWindow()); }, 5000)) << "the first window stays minimised";

    QuizApp elsewhere(kQuiz, freshDir("play-two-copies-elsewhere"));
    EXPECT_TRUE(elsewhere.waitForMainWindow()) << "a copy in another folder";
    elsewhere.close();
    EXPECT_EQ(elsewhere.waitForExit(), 0);

    closeNormally();
    EXPECT_EQ(fileContent(dir + "/texte.txt").substr(0, 7), "seine\r\n");
}

// A click on "Sauver" in the middle of an answer: typing goes on in the box, caret and text as
// they were, and Tab leads on to the next box.
TEST_F(PlaySample, AfterSauverTypingAndTabGoOnInTheBoxes) {
    std::string dir = freshDir("play-sauver-typing");
    start(dir);
    app->click(box(1));
    ASSERT_TRUE(waitUntil([&] { return app->focus() == box(1); }, 3000));
    app->type("Sei");
    app->click(app->control(Panel::Header, 27));
    EXPECT_TRUE(waitUntil([&] { return fileExists(dir + "/texte.txt"); }));
    EXPECT_TRUE(waitUntil([&] { return app->focus() == box(1); }, 3000)) << "the focus stays on Sauver";
    app->type("ne");
    app->key(VK_RETURN);
    EXPECT_TRUE(wordBecomes(1, "BRAVO")) << windowText(box(1));
    EXPECT_EQ(windowText(box(1)), "Seine");
    app->key(VK_TAB);
    EXPECT_TRUE(waitUntil([&] { return app->focus() == box(2); }, 3000));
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

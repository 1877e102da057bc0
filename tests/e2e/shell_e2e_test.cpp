// The bare player (no quiz written into it) started under Wine and driven from outside:
// its main window, the layout of the panels and footer, resizing, and closing.
#include <gtest/gtest.h>

#include <string>

#include "quiz_app.h"
#include "scratch.h"

using namespace e2e;

namespace {

// A player without a quiz package may say so in a message box before its window opens.
void openPlayer(QuizApp& app) {
    ASSERT_TRUE(app.started());
    // Each poll presses OK on any message box, then looks for the main window without waiting, so
    // the player opens whether a box appears or not.
    bool ready = waitUntil([&] {
        MessageBoxInfo box;
        if (app.waitForMessageBox(box, 0)) app.pressOk(box);
        return app.waitForMainWindow(0);
    }, 30000);
    ASSERT_TRUE(ready) << "no main window";
}

struct Layout {
    RECT header, question, footer;
    RECT client;
};

// Every rectangle is in its parent's client coordinates, and the footer, id 8000, is a child of
// the main window.
Layout readLayout(QuizApp& app) {
    Layout l;
    l.client = clientRect(app.mainWindow());
    l.header = rectInParent(app.panel(Panel::Header));
    l.question = rectInParent(app.panel(Panel::Question));
    l.footer = rectInParent(app.control(Panel::Main, 8000));
    return l;
}

void expectLaidOutFromClient(const Layout& l) {
    // The client right and bottom are used as width and height. Example: a 784×562 client gives a
    // header 773 wide, a question panel 494 tall, and the footer at (639, 546).
    int cw = l.client.right, ch = l.client.bottom;
    EXPECT_EQ(l.header.left, 5);
    EXPECT_EQ(l.header.top, 2);
    EXPECT_EQ(l.header.right - l.header.left, cw - 11);
    EXPECT_EQ(l.header.bottom - l.header.top, 49);
    EXPECT_EQ(l.question.left, 5);
    EXPECT_EQ(l.question.top, 50);
    EXPECT_EQ(l.question.right - l.question.left, cw - 11);
    EXPECT_EQ(l.question.bottom - l.question.top, ch - 68);
    EXPECT_EQ(l.footer.left, cw - 145);
    EXPECT_EQ(l.footer.top, ch - 16);
    EXPECT_EQ(l.footer.right - l.footer.left, 150);
    EXPECT_EQ(l.footer.bottom - l.footer.top, 15);
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PlayerShell, OpensOneCentredWindowLaidOutFromItsClientArea) {
    QuizApp app(TAMZO_PLAYER_EXE, scratchDirectory("shell-open"));
    openPlayer(app);
    HWND main = app.mainWindow();
    EXPECT_EQ(className(main), "Tamzo");
    EXPECT_EQ(windowText(main), "Nom du tamzo");
    // The mask test requires every bit of the overlapped-window style, not just some.
    EXPECT_EQ(windowStyle(main) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);

    RECT w = screenRect(main);
    EXPECT_EQ(w.right - w.left, 800);
    EXPECT_EQ(w.bottom - w.top, 600);
    RECT d = screenRect(GetDesktopWindow());
    // Example: a 1024×768 desktop puts the 800×600 window at (112, 84).
    EXPECT_EQ(w.left, d.left + ((d.right - d.left) - 800) / 2);
    EXPECT_EQ(w.top, d.top + ((d.bottom - d.top) - 600) / 2);

    ASSERT_NE(app.panel(Panel::Header), nullptr);
    ASSERT_NE(app.panel(Panel::Question), nullptr);
    ASSERT_NE(app.control(Panel::Main, 8000), nullptr);
    EXPECT_EQ(className(app.control(Panel::Main, 8000)), "Static");
    EXPECT_TRUE(isVisible(app.panel(Panel::Header)));
    EXPECT_TRUE(isVisible(app.panel(Panel::Question)));
    expectLaidOutFromClient(readLayout(app));

    screenshot(w, std::string(TAMZO_SCREENSHOTS) + "/bare-player.png");
    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(PlayerShell, ThePlayerWithoutAQuizSaysSoAndOpensItsPlaceholderQuiz) {
    // The stem "tamzo" deletes tamzo.txt from the directory, so no earlier progress is loaded.
    QuizApp app(TAMZO_PLAYER_EXE, scratchDirectory("shell-bare", "tamzo"));
    ASSERT_TRUE(app.started());
    MessageBoxInfo box;
    ASSERT_TRUE(app.waitForMessageBox(box, 30000));
    EXPECT_EQ(box.caption, "Tamzo");
    EXPECT_EQ(box.text, "Yyrikwi fzy llsvvnjpr");
    EXPECT_EQ(app.mainWindow(), nullptr);  // the box comes before any window
    app.pressOk(box);
    ASSERT_TRUE(app.waitForMainWindow());
    EXPECT_EQ(windowText(app.mainWindow()), "Nom du tamzo");
    EXPECT_EQ(windowText(app.control(Panel::Header, 32)), " 0 / 7");
    EXPECT_EQ(windowText(app.control(Panel::Header, 29)), "Nom du tamzo");
    EXPECT_EQ(windowText(app.control(Panel::Main, 8000)), "Tamzo, lecteur de quiz");
    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(PlayerShell, MinimisingKeepsTheLayoutAndRestoringOrResizingRedoesIt) {
    QuizApp app(TAMZO_PLAYER_EXE, scratchDirectory("shell-resize"));
    openPlayer(app);
    HWND main = app.mainWindow();
    Layout before = readLayout(app);

    // What the frame's minimise and restore buttons send.
    SendMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // The window is polled until it reports being minimised before the layout is read.
    ASSERT_TRUE(waitUntil([&] { return IsIconic(main) != 0; }));
    Layout minimised = readLayout(app);
    // A minimised window must keep the panel rectangles it had before.
    EXPECT_TRUE(sameRect(minimised.header, before.header));
    EXPECT_TRUE(sameRect(minimised.question, before.question));
    EXPECT_TRUE(sameRect(minimised.footer, before.footer));

    SendMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsIconic(main); }));
    expectLaidOutFromClient(readLayout(app));

    // Dragging the frame to another size.
    SetWindowPos(main, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    app.settle();
    Layout resized = readLayout(app);
    // The smaller client confirms the resize took effect before the layout is checked against it.
    EXPECT_LT(resized.client.right, before.client.right);
    expectLaidOutFromClient(resized);

    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
}

// Made as small as the frame allows, the window keeps its header readable: the title and the
// explanations keep a column of their own, and "Sauver" stays clear of the score and the title.
TEST(PlayerShell, TheSmallestWindowKeepsTheHeaderReadable) {
    QuizApp app(TAMZO_PLAYER_EXE, scratchDirectory("shell-smallest"));
    openPlayer(app);
    HWND main = app.mainWindow();
    // 320×240 is requested, but the client is expected to be at least 520×300, so the program must
    // enforce a minimum size.
    SetWindowPos(main, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER);
    app.settle();
    RECT client = clientRect(main);
    EXPECT_GE(client.right, 520);
    EXPECT_GE(client.bottom, 300);
    RECT title = screenRect(app.control(Panel::Header, 29));
    RECT explanations = screenRect(app.control(Panel::Header, 28));
    RECT save = screenRect(app.control(Panel::Header, 27));
    RECT score = screenRect(app.control(Panel::Header, 32));
    EXPECT_GE(title.right - title.left, 150);
    EXPECT_GE(explanations.right - explanations.left, 150);
    RECT overlap;
    // IntersectRect returns nonzero when the two rectangles overlap.
    EXPECT_FALSE(IntersectRect(&overlap, &save, &score)) << "Sauver covers the score";
    EXPECT_FALSE(IntersectRect(&overlap, &save, &title)) << "Sauver covers the title";
    EXPECT_FALSE(IntersectRect(&overlap, &save, &explanations)) << "Sauver covers the explanations";
    expectLaidOutFromClient(readLayout(app));
    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(PlayerShell, AltF4ClosesWithExitCodeZero) {
    QuizApp app(TAMZO_PLAYER_EXE, scratchDirectory("shell-altf4"));
    openPlayer(app);
    // The click brings the window forward, so the real Alt+F4 goes to it through the input queue.
    app.click(app.control(Panel::Main, 8000));
    app.keyWithAlt(VK_F4);
    // close() is not called, so Alt+F4 alone must end the process.
    EXPECT_EQ(app.waitForExit(), 0);
}

}  // namespace

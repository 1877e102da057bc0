// The header strip of the packed sample, used with the mouse: the link goes to the shell (a
// stand-in browser is registered for web addresses in the test's Wine prefix), "Sauver"
// writes the progress file, and the strip has its colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "quiz_app.h"
#include "scratch.h"

using namespace e2e;

namespace {

const std::string kQuiz = std::string(TAMZO_BUILD_DIR) + "/samples/texte.exe";

std::string freshDir(const char* name) { return scratchDirectory(name, "texte"); }

// Registers link_recorder.exe as the program that opens http addresses in the test's Wine
// prefix, and puts the previous handler back afterwards.
class StandInBrowser {
public:
    explicit StandInBrowser(const std::string& record) : record_(record) {
        DeleteFileA(winePath(record).c_str());  // a fresh record of calls
        std::string command = "\"" + winePath(std::string(TAMZO_BUILD_DIR) + "/tests/e2e/link_recorder.exe") +
                              "\" \"" + winePath(record) + "\" \"%1\"";
        RegCreateKeyExA(HKEY_CLASSES_ROOT, kCommandKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
        DWORD size = sizeof previous_;
        hadPrevious_ = RegQueryValueExA(key_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(previous_), &size) ==
                       ERROR_SUCCESS;
        RegSetValueExA(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>(command.size() + 1));
    }
    ~StandInBrowser() {
        if (hadPrevious_)
            RegSetValueExA(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_),
                           static_cast<DWORD>(lstrlenA(previous_) + 1));
        else
            RegDeleteValueA(key_, nullptr);
        RegCloseKey(key_);
    }
    std::string calls() const { return fileExists(record_) ? fileContent(record_) : ""; }

private:
    static constexpr const char* kCommandKey = "http\\shell\\open\\command";
    std::string record_;
    HKEY key_ = nullptr;
    char previous_[1024] = "";
    bool hadPrevious_ = false;
};

class HeaderStrip : public ::testing::Test {
protected:
    void start(const std::string& dir) {
        app.reset(new QuizApp(kQuiz, dir));
        ASSERT_TRUE(app->waitForMainWindow()) << "no window";
    }
    std::unique_ptr<QuizApp> app;
};

TEST_F(HeaderStrip, ClickingTheLinkHandsItsAddressToTheBrowser) {
    StandInBrowser browser(std::string(TAMZO_E2E_SCRATCH) + "/link-calls.txt");
    start(freshDir("header-link"));
    HWND link = app->control(Panel::Header, 24);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(windowText(link), "tamzo.example");
    app->click(link);
    EXPECT_TRUE(waitUntil([&] { return !browser.calls().empty(); }, 15000)) << "the shell was not called";
    EXPECT_EQ(browser.calls(), "http://tamzo.example\n");
    app->close();
    EXPECT_EQ(app->waitForExit(), 0);
}

TEST_F(HeaderStrip, SauverWritesTheProgressFile) {
    std::string dir = freshDir("header-save");
    start(dir);
    app->click(app->control(Panel::Question, 4001));
    app->type("Seine");
    app->click(app->control(Panel::Header, 27));
    EXPECT_TRUE(waitUntil([&] { return fileExists(dir + "/texte.txt"); }));
    EXPECT_EQ(fileContent(dir + "/texte.txt").substr(0, 9), "Seine\r\n\r\n");
    app->close();
    EXPECT_EQ(app->waitForExit(), 0);
}

TEST_F(HeaderStrip, ColoursOfTheStrip) {
    start(freshDir("header-colours"));
    RECT strip = screenRect(app->panel(Panel::Header));
    EXPECT_TRUE(waitUntil([&] { return screenPixel(strip.left + 300, strip.bottom - 4) == RGB(128, 128, 255); }));
    // The link is drawn in its blue: some pixel of the label has it.
    RECT link = screenRect(app->control(Panel::Header, 24));
    bool blue = false;
    for (int y = link.top; y < link.bottom && !blue; ++y)
        for (int x = link.left; x < link.right && !blue; ++x) blue = screenPixel(x, y) == RGB(50, 50, 255);
    EXPECT_TRUE(blue);
    screenshot(strip, std::string(TAMZO_SCREENSHOTS) + "/sample-header.png");
    app->close();
    EXPECT_EQ(app->waitForExit(), 0);
}

}  // namespace

// The packed sample audio and video quizzes under Wine, driven from outside: where each row's
// player host and buttons sit, the clip files that the play and stop buttons write and delete
// in the working directory, and a quiz that stays playable when the media player control or
// its host library is unavailable.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../win32/media/sample_videos.h"
#include "../win32/media/sound_monitor.h"
#include "../win32/play_support.h"
#include "quiz_app.h"

using namespace e2e;

namespace {

const std::string kAudioQuiz = std::string(TAMZO_BUILD_DIR) + "/samples/audio.exe";
const std::string kVideoQuiz = std::string(TAMZO_BUILD_DIR) + "/samples/video.exe";
constexpr int kQuestions = 6;

// An empty scratch working directory: no clip files and no progress file of an earlier run.
std::string scratchDir(const char* name) {
    std::string dir = std::string(TAMZO_E2E_SCRATCH) + "/" + name;
    CreateDirectoryA(winePath(dir).c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((winePath(dir) + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do DeleteFileA((winePath(dir) + "\\" + found.cFileName).c_str());
        while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return dir;
}

std::vector<std::string> clipFiles(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((winePath(dir) + "\\tamzo*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// The clip "IMG" 400 + n that the packing wrote into a quiz executable.
std::string packedClip(const std::string& exe, int question) {
    HMODULE module = LoadLibraryExA(winePath(exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return {};
    std::string bytes;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(400 + question), "IMG")) {
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        if (data) bytes.assign(data, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return bytes;
}

bool holdsOnly(const std::string& dir, const std::string& name) {
    return clipFiles(dir) == std::vector<std::string>{name};
}

void openQuiz(QuizApp& app) {
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.waitForMainWindow(30000)) << "no main window";
    app.settle();
}

RECT at(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

void expectRect(QuizApp& app, int id, const RECT& expected) {
    HWND control = app.control(Panel::Question, id);
    ASSERT_NE(control, nullptr) << "control " << id;
    RECT r = rectInParent(control);
    EXPECT_TRUE(r.left == expected.left && r.top == expected.top && r.right == expected.right &&
                r.bottom == expected.bottom)
        << "control " << id << " at (" << r.left << ", " << r.top << ") " << r.right - r.left << " x "
        << r.bottom - r.top << ", expected (" << expected.left << ", " << expected.top << ") "
        << expected.right - expected.left << " x " << expected.bottom - expected.top;
}

// One kind's grid: the host's size, the text offset under it and the row pitch below the
// text line (hint lines of 65 pixels in the audio sample, word counts in the video sample).
struct Grid {
    int hostWidth, hostHeight, textOffset, pitchBelowText;
};

void expectMediaRows(QuizApp& app, const Grid& grid) {
    int top = 5;
    for (int n = 1; n <= kQuestions; ++n) {
        int column = (n - 1) % 3;
        int x = 290 * column + 46;
        int line = top + grid.textOffset;
        expectRect(app, 9900 + n, at(x, top, grid.hostWidth, grid.hostHeight));
        expectRect(app, 6000 + n, at(x, line, 20, 20));
        expectRect(app, 7000 + n, at(x, line + 20, 20, 19));
        expectRect(app, 4000 + n, at(x + 20, line, 240, 20));
        expectRect(app, 5000 + n, at(x + 20, line + 19, 240, 20));
        for (int button : {6000 + n, 7000 + n}) {
            HWND b = app.control(Panel::Question, button);
            // The dialog manager may turn the default push button into a plain one as the focus moves.
            LONG fixed = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_ICON;
            EXPECT_EQ(windowStyle(b) & fixed, fixed) << "button " << button;
            EXPECT_NE(SendMessageA(b, BM_GETIMAGE, IMAGE_ICON, 0), 0) << "button " << button << " has no icon";
        }
        if (column == 2) top = line + grid.pitchBelowText;
    }
}

TEST(MediaQuizzes, AudioRowsHaveAHiddenPlayerThenPlayAndStopBesideTheirBoxes) {
    std::string dir = scratchDir("media-audio-layout");
    QuizApp app(kAudioQuiz, dir);
    openQuiz(app);
    expectMediaRows(app, {0, 0, 0, 140});

    // Enter in an answer box grades it; it does not press the row's buttons.
    app.click(app.control(Panel::Question, 4002));
    app.type("fromage");
    app.key(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return windowText(app.control(Panel::Question, 5002)) == "BRAVO"; }));
    EXPECT_TRUE(clipFiles(dir).empty());
    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(MediaQuizzes, VideoRowsHave260By200PlayersAboveTheirButtonsAndBoxes) {
    QuizApp app(kVideoQuiz, scratchDir("media-video-layout"));
    openQuiz(app);
    expectMediaRows(app, {260, 200, 210, 80});
    screenshot(screenRect(app.mainWindow()), winePath(std::string(TAMZO_SCREENSHOTS) + "/video-sample.png"));
    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(MediaQuizzes, PlayWritesTheClipFileStopAndCloseDeleteIt) {
    std::string dir = scratchDir("media-audio-play");
    std::string clip3 = winePath(dir) + "\\tamzo403.MP3";
    QuizApp app(kAudioQuiz, dir);
    openQuiz(app);

    app.click(app.control(Panel::Question, 6003));
    ASSERT_TRUE(waitUntil([&] { return holdsOnly(dir, "tamzo403.MP3"); })) << clipFiles(dir).size() << " files";
    EXPECT_EQ(readWholeFile(clip3.c_str()), packedClip(kAudioQuiz, 3));

    // Pressed again, the clip starts over from a file written anew.
    app.click(app.control(Panel::Question, 6003));
    EXPECT_TRUE(waitUntil([&] { return holdsOnly(dir, "tamzo403.MP3"); }));
    EXPECT_EQ(readWholeFile(clip3.c_str()), packedClip(kAudioQuiz, 3));

    // The stop button of another row stops the clip started last and deletes its file.
    app.click(app.control(Panel::Question, 7005));
    EXPECT_TRUE(waitUntil([&] { return clipFiles(dir).empty(); }));

    app.click(app.control(Panel::Question, 6001));
    EXPECT_TRUE(waitUntil([&] { return holdsOnly(dir, "tamzo401.WAV"); }));
    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
    EXPECT_TRUE(clipFiles(dir).empty());
}

struct VideoWindowSearch {
    DWORD process;
    HWND main, found;
};

BOOL CALLBACK findVideoWindow(HWND w, LPARAM param) {
    auto* search = reinterpret_cast<VideoWindowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process != search->process || w == search->main || !IsWindowVisible(w)) return TRUE;
    search->found = w;
    return FALSE;
}

// Where the player shows a playing video: Wine's control draws it in a top-level window of
// the player's process, not in the row's host (see the README's notes on Wine).
HWND videoWindowOf(QuizApp& app) {
    VideoWindowSearch search{app.processId(), app.mainWindow(), nullptr};
    EnumWindows(findVideoWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Scrolls the panel to its bottom, as its scroll bar does, when the control is not wholly in
// its view (the video quiz's second grid row starts below the window's bottom), and waits until
// the content stands still.
void scrollIntoView(QuizApp& app, HWND control) {
    HWND panel = app.panel(Panel::Question);
    RECT view = clientRect(panel);
    MapWindowPoints(panel, nullptr, reinterpret_cast<POINT*>(&view), 2);
    if (screenRect(control).bottom <= view.bottom) return;
    PostMessageA(panel, WM_VSCROLL, SB_BOTTOM, 0);
    int last = screenRect(control).top;
    waitUntil([&] {
        Sleep(200);
        int now = screenRect(control).top;
        bool still = now == last && screenRect(control).bottom <= view.bottom;
        last = now;
        return still;
    });
}

// What a person hears and sees: the clip of the row whose play button is pressed reaches the
// sound output (the null output's monitor under scripts/with-wine.sh), a video shows its
// field's colour, then the clip ends. rows: the questions pressed, in turn; fields: what each
// video row shows (null for a sound quiz).
void pressEachPlayButton(const std::string& exe, const char* scratch, const std::vector<int>& rows,
                         const SampleVideo* fields) {
    SoundMonitor monitor;
    ASSERT_TRUE(monitor.recording()) << "no recording device: run under scripts/with-wine.sh";
    QuizApp app(exe, scratchDir(scratch));
    openQuiz(app);
    ASSERT_TRUE(monitor.waitForSilence(4, 5000));
    for (int n : rows) {
        SCOPED_TRACE(std::string("question ") + std::to_string(n) + ", " + (fields ? fields[n - 1].format : "sound"));
        scrollIntoView(app, app.control(Panel::Question, 7000 + n));
        app.click(app.control(Panel::Question, 6000 + n));
        EXPECT_TRUE(monitor.waitForSound(8000)) << "not heard";
        if (fields) {
            HWND video = nullptr;
            EXPECT_TRUE(waitUntil([&] { return (video = videoWindowOf(app)) != nullptr; }, 5000)) << "not seen";
            if (video) {
                POINT point = fieldPointOf(video);
                COLORREF field = fields[n - 1].field;
                EXPECT_TRUE(waitUntil([&] { return looksLike(screenPixel(point.x, point.y), field); }, 3000))
                    << "the picture shows " << std::hex << screenPixel(point.x, point.y);
                if (n == rows.front())
                    screenshot(screenRect(video), winePath(std::string(TAMZO_SCREENSHOTS) + "/video-window.png"));
            }
        }
        EXPECT_TRUE(monitor.waitForSilence(10, 8000)) << "does not end";
    }
    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(MediaQuizzes, ThePlayButtonIsHeard) {
    pressEachPlayButton(kAudioQuiz, "media-audio-heard", {2, 4}, nullptr);
}

TEST(MediaQuizzes, EveryVideoRowsPlayButtonIsHeardAndSeen) {
    pressEachPlayButton(kVideoQuiz, "media-video-heard", {1, 2, 3, 4, 5, 6}, kSampleVideos);
}

TEST(MediaQuizzes, VideoClipIsWrittenWithTheExtensionOfItsFormat) {
    std::string dir = scratchDir("media-video-play");
    QuizApp app(kVideoQuiz, dir);
    openQuiz(app);
    // Each format takes its own road through Wine's media player (the AVI one through its
    // Direct3D video renderer, which needs OpenGL): none may bring the player down.
    app.click(app.control(Panel::Question, 6001));
    EXPECT_TRUE(waitUntil([&] { return holdsOnly(dir, "tamzo401.AVI"); }));
    app.click(app.control(Panel::Question, 6002));
    EXPECT_TRUE(waitUntil([&] { return holdsOnly(dir, "tamzo402.MPG"); }));
    app.click(app.control(Panel::Question, 6003));
    EXPECT_TRUE(waitUntil([&] { return holdsOnly(dir, "tamzo403.WMV"); }));
    app.close();
    EXPECT_EQ(app.waitForExit(), 0);
    EXPECT_TRUE(clipFiles(dir).empty());
}

// Disables one DLL for one executable name while it lives, through Wine's per-program DLL
// overrides in the registry (an empty value disables the DLL). The player process reads
// them when it starts.
class DllDisabledFor {
public:
    DllDisabledFor(const std::string& exeName, const char* dll) : appKey_("Software\\Wine\\AppDefaults\\" + exeName) {
        HKEY overrides = nullptr;
        std::string path = appKey_ + "\\DllOverrides";
        if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &overrides,
                            nullptr) == ERROR_SUCCESS) {
            RegSetValueExA(overrides, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
            RegCloseKey(overrides);
        }
    }
    ~DllDisabledFor() {
        RegDeleteKeyA(HKEY_CURRENT_USER, (appKey_ + "\\DllOverrides").c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, appKey_.c_str());
    }
    DllDisabledFor(const DllDisabledFor&) = delete;
    DllDisabledFor& operator=(const DllDisabledFor&) = delete;

private:
    std::string appKey_;
};

class WithoutMediaPlayer : public ::testing::TestWithParam<const char*> {};

TEST_P(WithoutMediaPlayer, EveryRowIsBuiltAndTheQuizIsPlayable) {
    // A copy of the audio quiz under a name of its own, so that only this run loses the DLL.
    std::string dir = scratchDir("media-without");
    std::string exeName = std::string("sans-") + GetParam() + ".exe";
    std::string exe = dir + "/" + exeName;
    ASSERT_TRUE(CopyFileA(winePath(kAudioQuiz).c_str(), winePath(exe).c_str(), FALSE));
    DllDisabledFor disabled(exeName, GetParam());
    // COM may also ask its surrogate host for the control (the context allows a local server).
    DllDisabledFor disabledInSurrogate("dllhost.exe", GetParam());
    auto app = std::make_unique<QuizApp>(exe, dir);
    openQuiz(*app);
    for (int n = 1; n <= kQuestions; ++n)
        for (int id : {9900 + n, 4000 + n, 5000 + n, 6000 + n, 7000 + n})
            EXPECT_NE(app->control(Panel::Question, id), nullptr) << "control " << id;

    // A row without a player is silent: its buttons write no clip.
    app->click(app->control(Panel::Question, 6003));
    EXPECT_TRUE(clipFiles(dir).empty());
    app->click(app->control(Panel::Question, 7003));

    HWND box = app->control(Panel::Question, 4004);
    app->click(box);
    app->type("soleil");
    app->key(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return windowText(app->control(Panel::Question, 5004)) == "BRAVO"; }))
        << windowText(app->control(Panel::Question, 5004));
    app->close();
    EXPECT_EQ(app->waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(DllOverrides, WithoutMediaPlayer, ::testing::Values("wmp", "atl"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] == 'w' ? "ControlDisabled" : "HostLibraryDisabled");
                         });

}  // namespace

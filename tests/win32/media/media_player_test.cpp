// The media host and the row players of an audio quiz, in-process under Wine with the real
// media player control: which clip file a play button writes, what the player is given,
// what stop and close delete, and what a quiz without a host library does.
#include <windows.h>
#include <ole2.h>
#include <wmp.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/media/media_host.h"
#include "player/media/media_player.h"
#include "player/quiz/current_quiz.h"
#include "core/quiz/quiz_record.h"
#include "tests/win32/play_support.h"

namespace {

constexpr int kQuestions = 6;

std::string clipResource(int id) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), "IMG");
    if (!found) return {};
    const char* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    return std::string(data, SizeofResource(nullptr, found));
}

// Every clip file in the current directory.
std::vector<std::string> clipFiles() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("tamzo*", &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::wstring playerUrl(int question) {
    IWMPPlayer* player = rowPlayer(question);
    if (!player) return L"(no player)";
    BSTR url = nullptr;
    player->get_URL(&url);
    std::wstring text = url ? url : L"";
    SysFreeString(url);
    return text;
}

// A quiz record of the given kind, a main window with one host per question as the question
// panel makes them (260 x 200, as in a video quiz), in a working directory of its own.
class MediaPlayers : public ::testing::Test {
protected:
    void SetUp() override {
        rec = new QuizRecord();
        setRecordDefaults(*rec);
        theQuiz = rec;
    }

    // Every row gets a player, but the row `silentRow` (whose player could not be made).
    void start(int mode, int questions = kQuestions, int silentRow = 0) {
        rec->mode = mode;
        rec->questionCount = questions;
        initMediaHost();
        main = CreateWindowExA(0, "Static", "main", WS_OVERLAPPEDWINDOW, 0, 0, 900, 500, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        for (int n = 1; n <= questions; ++n) {
            HWND host = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 290 * ((n - 1) % 3),
                                        0, 260, 200, main, reinterpret_cast<HMENU>(static_cast<INT_PTR>(9900 + n)),
                                        GetModuleHandleA(nullptr), nullptr);
            made.push_back(n != silentRow && createRowPlayer(host, n));
        }
    }

    void TearDown() override {
        deleteLastMediaFile();
        shutdownMediaHost(main, releaseRowPlayers);
        if (IsWindow(main)) DestroyWindow(main);
        theQuiz = nullptr;
        delete rec;
    }

    QuizRecord* rec = nullptr;
    HWND main = nullptr;
    std::vector<bool> made;
    TempWorkingDirectory workDir;
};

struct ClipCase {
    int question;
    const char* file;
};

// The sample audio quiz: WAV, bare MP3, tagged MP3, ASF, WAV, tagged MP3.
const ClipCase kClips[] = {
    {1, "tamzo401.WAV"}, {2, "tamzo402.MP3"}, {3, "tamzo403.MP3"},
    {4, "tamzo404.WMV"}, {5, "tamzo405.WAV"}, {6, "tamzo406.MP3"},
};

TEST_F(MediaPlayers, EveryRowOfAnAudioQuizGetsAPlayer) {
    start(2);
    for (int n = 1; n <= kQuestions; ++n) {
        EXPECT_TRUE(made[n - 1]) << "question " << n;
        EXPECT_NE(rowPlayer(n), nullptr) << "question " << n;
    }
    EXPECT_EQ(rowPlayer(0), nullptr);
    EXPECT_EQ(rowPlayer(97), nullptr);
    EXPECT_TRUE(clipFiles().empty());
}

TEST_F(MediaPlayers, PlayWritesOnlyThatQuestionsClipAndHandsItsPathToThePlayer) {
    start(2);
    for (const ClipCase& c : kClips) {
        playRowClip(c.question);
        EXPECT_EQ(clipFiles(), std::vector<std::string>{c.file}) << "after play " << c.question;
        EXPECT_EQ(readWholeFile(c.file), clipResource(400 + c.question)) << c.file;
        EXPECT_STREQ(lastMediaFilePath(), c.file);
        std::wstring expected(c.file, c.file + strlen(c.file));
        EXPECT_EQ(playerUrl(c.question), expected);
    }
}

TEST_F(MediaPlayers, PlayingTheSameRowAgainWritesItsClipAnew) {
    start(2);
    playRowClip(3);
    playRowClip(3);
    EXPECT_EQ(clipFiles(), std::vector<std::string>{"tamzo403.MP3"});
    EXPECT_EQ(readWholeFile("tamzo403.MP3"), clipResource(403));
    EXPECT_EQ(playerUrl(3), L"tamzo403.MP3");
}

TEST_F(MediaPlayers, AnyStopButtonStopsTheLastClipAndDeletesItsFile) {
    start(2);
    playRowClip(2);
    ASSERT_EQ(clipFiles(), std::vector<std::string>{"tamzo402.MP3"});
    stopRowClip(5);
    EXPECT_TRUE(clipFiles().empty());
    // Playing again after a stop writes the file again.
    playRowClip(2);
    EXPECT_EQ(clipFiles(), std::vector<std::string>{"tamzo402.MP3"});
}

TEST_F(MediaPlayers, ARowWithoutAPlayerStillStopsTheClipAndDeletesItsFile) {
    start(2, kQuestions, 5);
    ASSERT_EQ(rowPlayer(5), nullptr);
    playRowClip(2);
    ASSERT_EQ(clipFiles(), std::vector<std::string>{"tamzo402.MP3"});
    stopRowClip(5);
    EXPECT_TRUE(clipFiles().empty()) << "its stop button";
    playRowClip(2);
    ASSERT_EQ(clipFiles(), std::vector<std::string>{"tamzo402.MP3"});
    playRowClip(5);
    EXPECT_TRUE(clipFiles().empty()) << "its play button: nothing to play, no clip written";
}

TEST_F(MediaPlayers, StopBeforeAnyPlayAndCloseWithoutClipDoNothingVisible) {
    start(2);
    stopRowClip(1);
    deleteLastMediaFile();
    EXPECT_TRUE(clipFiles().empty());
}

TEST_F(MediaPlayers, ClosingThePanelDeletesTheLastClipFile) {
    start(2);
    playRowClip(4);
    ASSERT_EQ(clipFiles(), std::vector<std::string>{"tamzo404.WMV"});
    deleteLastMediaFile();
    EXPECT_TRUE(clipFiles().empty());
}

TEST_F(MediaPlayers, AQuestionWithoutClipPlaysNothingAndStopsTheOthers) {
    start(2, kQuestions + 1);
    playRowClip(1);
    playRowClip(kQuestions + 1);  // no "IMG" 407
    EXPECT_TRUE(clipFiles().empty());
}

TEST_F(MediaPlayers, WithoutTheControlHostNoPlayerIsMadeAndTheButtonsDoNothing) {
    // The host is only prepared for the audio and video kinds; a picture quiz leaves it
    // unloaded, as a missing host library or entry point does.
    start(1);
    std::string lastFile = lastMediaFilePath();
    EXPECT_EQ(mediaAttachControl(), nullptr);
    for (int n = 1; n <= kQuestions; ++n) {
        EXPECT_FALSE(made[n - 1]);
        EXPECT_EQ(rowPlayer(n), nullptr);
    }
    playRowClip(3);
    stopRowClip(3);
    EXPECT_TRUE(clipFiles().empty());
    EXPECT_EQ(lastMediaFilePath(), lastFile);
}

TEST_F(MediaPlayers, ShutdownDestroysTheMainWindowOnlyInTheMediaKinds) {
    struct Case {
        int mode;
        bool destroyed;
    };
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        rec->mode = c.mode;
        initMediaHost();
        EXPECT_EQ(mediaAttachControl() != nullptr, c.destroyed) << "mode " << c.mode;
        HWND window = CreateWindowExA(0, "Static", "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        shutdownMediaHost(window, releaseRowPlayers);
        EXPECT_EQ(!IsWindow(window), c.destroyed) << "mode " << c.mode;
        EXPECT_EQ(mediaAttachControl(), nullptr) << "mode " << c.mode;
        if (IsWindow(window)) DestroyWindow(window);
    }
}

}  // namespace

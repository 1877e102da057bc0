// The clips of an audio quiz as a person hears them: played through the real media player
// control under Wine, the sound reaches the run's null audio output (recorded from its
// monitor), the control reports that it plays and its position advances, and the stop
// button silences it.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <wmp.h>
#include <wmpids.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "player/media/media_host.h"
#include "player/media/media_player.h"
#include "player/quiz/current_quiz.h"
#include "core/quiz/quiz_record.h"
#include "tests/win32/media/sample_videos.h"
#include "tests/win32/media/sound_monitor.h"
#include "tests/win32/play_support.h"

namespace {

// The sample audio quiz's six clips are "IMG" 401 to 406; 407 is a 30-second tone, long
// enough that only the stop button can end it within the test's waits; 408 ten seconds of a
// red picture with a tone; 409 to 414 the sample video quiz's six clips.
constexpr int kSampleClips = 6;
constexpr int kToneQuestion = 7;
constexpr int kRedVideoQuestion = 8;
constexpr int kFirstSampleVideo = 9;
constexpr int kLastQuestion = 14;

// The player's event interface {6BF52A51-394A-11D3-B153-00C04F79FAA6}: the control reports
// its play states through it.
constexpr IID kPlayerEvents = {0x6BF52A51, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};

// Keeps the play states a player reports.
class PlayStateSink : public IDispatch {
public:
    std::vector<long> states;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kPlayerEvents) {
            *out = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        if (id == DISPID_WMPCOREEVENT_PLAYSTATECHANGE && params && params->cArgs == 1) {
            VARIANT state;
            VariantInit(&state);
            if (VariantChangeType(&state, &params->rgvarg[0], 0, VT_I4) == S_OK) states.push_back(V_I4(&state));
        }
        return S_OK;
    }
    bool reported(long state) const {
        for (long s : states)
            if (s == state) return true;
        return false;
    }
};

// Listens to the play states of one player while it lives.
class PlayStates {
public:
    explicit PlayStates(IWMPPlayer* player) {
        IConnectionPointContainer* points = nullptr;
        if (!player || player->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)) != S_OK)
            return;
        if (points->FindConnectionPoint(kPlayerEvents, &point_) == S_OK) point_->Advise(&sink, &cookie_);
        points->Release();
    }
    ~PlayStates() {
        if (point_) {
            point_->Unadvise(cookie_);
            point_->Release();
        }
    }
    PlayStates(const PlayStates&) = delete;
    PlayStates& operator=(const PlayStates&) = delete;
    PlayStateSink sink;

private:
    IConnectionPoint* point_ = nullptr;
    DWORD cookie_ = 0;
};

double positionOf(int question) {
    IWMPPlayer* player = rowPlayer(question);
    IWMPControls* controls = nullptr;
    if (!player || player->get_controls(&controls) != S_OK || !controls) return -1;
    double position = -1;
    if (controls->get_currentPosition(&position) != S_OK) position = -1;
    controls->Release();
    return position;
}

// The loudness of the blocks the last wait recorded, for failure messages.
std::string peaks(const SoundMonitor& monitor) {
    std::string text;
    for (int peak : monitor.blockPeaks()) text += std::to_string(peak) + " ";
    return text;
}

// Waits, handling window messages, until the condition holds. False after the time-out.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return true;
}

class ClipSound : public ::testing::Test {
protected:
    void SetUp() override {
        rec = new QuizRecord();
        setRecordDefaults(*rec);
        rec->mode = 2;
        rec->questionCount = kLastQuestion;
        theQuiz = rec;
        initMediaHost();
        main = CreateWindowExA(0, "Static", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 320, 260, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        for (int n = 1; n <= kLastQuestion; ++n) {
            // The video rows' hosts are 260 x 200, as in a video quiz; the others are hidden.
            int size = n >= kRedVideoQuestion ? 1 : 0;
            HWND host = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 260 * size,
                                        200 * size, main,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(9900 + n)),
                                        GetModuleHandleA(nullptr), nullptr);
            ASSERT_TRUE(createRowPlayer(host, n)) << "question " << n;
        }
        ASSERT_TRUE(monitor.recording()) << "no recording device: run under scripts/with-wine.sh";
        // Whatever an earlier test left playing has died away.
        ASSERT_TRUE(monitor.waitForSilence(4, 5000));
    }

    void TearDown() override {
        deleteLastMediaFile();
        shutdownMediaHost(main, releaseRowPlayers);
        theQuiz = nullptr;
        delete rec;
    }

    QuizRecord* rec = nullptr;
    HWND main = nullptr;
    SoundMonitor monitor;
    TempWorkingDirectory workDir;
};

TEST_F(ClipSound, EveryClipFormatOfTheSampleQuizIsHeardThenEnds) {
    // WAV, bare MP3, tagged MP3, WMA (ASF), WAV, tagged MP3: each decoder of the player's
    // graph must work for the sound to reach the output.
    for (int n = 1; n <= kSampleClips; ++n) {
        playRowClip(n);
        EXPECT_TRUE(monitor.waitForSound(8000)) << "clip " << n << " is not heard";
        // The words last about a second; then the output falls silent by itself.
        EXPECT_TRUE(monitor.waitForSilence(10, 8000)) << "clip " << n << " does not end: " << peaks(monitor);
    }
}

TEST_F(ClipSound, APlayingClipReportsPlayingAndAdvancesUntilStopSilencesIt) {
    PlayStates states(rowPlayer(kToneQuestion));
    playRowClip(kToneQuestion);
    EXPECT_TRUE(states.sink.reported(wmppsPlaying));
    ASSERT_TRUE(monitor.waitForSound(8000)) << "the tone is not heard";

    double first = positionOf(kToneQuestion);
    EXPECT_GE(first, 0.0);
    EXPECT_TRUE(pumpUntil([&] { return positionOf(kToneQuestion) >= first + 0.2; }, 5000))
        << "position stays at " << positionOf(kToneQuestion);
    // Still sounding: the tone lasts 30 seconds.
    EXPECT_TRUE(monitor.waitForSound(2000));

    stopRowClip(3);
    EXPECT_TRUE(states.sink.reported(wmppsStopped));
    EXPECT_TRUE(monitor.waitForSilence(10, 3000)) << "still sounding after stop: " << peaks(monitor);
    // And it stays silent: nothing restarts it.
    EXPECT_FALSE(monitor.waitForSound(1000));
}

TEST_F(ClipSound, PlayingAnotherRowStopsTheFirstClip) {
    PlayStates speech(rowPlayer(1));
    playRowClip(kToneQuestion);
    ASSERT_TRUE(monitor.waitForSound(8000));
    playRowClip(1);  // about a second of speech, then nothing: the tone must not go on
    // The silence counts only once the speech has begun (on a busy machine the gap between the
    // tone's stop and the speech's start can itself be a silence), and it must be longer than
    // the blocks the monitor holds from before: two seconds.
    EXPECT_TRUE(pumpUntil([&] { return positionOf(1) > 0.0 || speech.sink.reported(wmppsMediaEnded); }, 8000))
        << "the speech does not start";
    EXPECT_TRUE(monitor.waitForSilence(40, 10000)) << "the tone goes on under the other clip: " << peaks(monitor);
    EXPECT_FALSE(monitor.waitForSound(1000));
}

COLORREF screenColourAt(const RECT& r) {
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ReleaseDC(nullptr, screen);
    return colour;
}

bool reddish(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }

struct WindowSearch {
    HWND known, found;
};

BOOL CALLBACK findOtherVisibleWindow(HWND w, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process != GetCurrentProcessId() || w == search->known || !IsWindowVisible(w)) return TRUE;
    search->found = w;
    return FALSE;
}

// A visible top-level window of this process other than the given one: where the control
// shows a video when it does not draw inside its host.
HWND otherVisibleWindow(HWND known) {
    WindowSearch search{known, nullptr};
    EnumWindows(findOtherVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Wine's media player control cannot draw a video inside the host it is attached to: the
// picture goes to a window of its own, outside the quiz window, and the 260 x 200 host stays
// empty. What can be observed of a video clip is checked here; should the control one day draw
// in its host, the second half of this test says so.
TEST_F(ClipSound, AVideoClipPlaysHeardAndSeenButOutsideItsHost) {
    PlayStates states(rowPlayer(kRedVideoQuestion));
    playRowClip(kRedVideoQuestion);
    EXPECT_TRUE(states.sink.reported(wmppsPlaying));
    ASSERT_TRUE(monitor.waitForSound(8000)) << "the video's sound is not heard";
    EXPECT_TRUE(pumpUntil([&] { return positionOf(kRedVideoQuestion) > 0.2; }, 5000));

    HWND host = GetDlgItem(main, 9900 + kRedVideoQuestion);
    RECT hostRect;
    GetWindowRect(host, &hostRect);
    HWND video = nullptr;
    EXPECT_TRUE(pumpUntil([&] { return (video = otherVisibleWindow(main)) != nullptr; }, 5000));
    if (video) {
        RECT videoRect;
        GetWindowRect(video, &videoRect);
        EXPECT_TRUE(pumpUntil([&] { return reddish(screenColourAt(videoRect)); }, 5000))
            << "the picture is not red: " << std::hex << screenColourAt(videoRect);
    }
    EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr);
    EXPECT_FALSE(reddish(screenColourAt(hostRect))) << "the host shows the picture: draw it there and test it";

    stopRowClip(kRedVideoQuestion);
    EXPECT_TRUE(monitor.waitForSilence(10, 3000)) << peaks(monitor);
}

// The field's colour of the video picture in its window.
COLORREF fieldColourOf(HWND video) {
    POINT point = fieldPointOf(video);
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Every clip of the sample video quiz, played as its row's play button plays it: heard, reported
// playing, advancing, its field's colour on screen (in the control's own window), then silent
// when its two seconds are over.
TEST_F(ClipSound, EverySampleVideoIsHeardAndSeenThenEnds) {
    for (int n = 1; n <= static_cast<int>(std::size(kSampleVideos)); ++n) {
        const SampleVideo& clip = kSampleVideos[n - 1];
        int question = kFirstSampleVideo + n - 1;
        SCOPED_TRACE(std::string("sample video ") + std::to_string(n) + ", " + clip.format);
        PlayStates states(rowPlayer(question));
        playRowClip(question);
        EXPECT_TRUE(states.sink.reported(wmppsPlaying));
        EXPECT_TRUE(monitor.waitForSound(8000)) << "not heard";
        EXPECT_TRUE(pumpUntil([&] { return positionOf(question) > 0.2; }, 5000))
            << "position stays at " << positionOf(question);

        HWND video = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (video = otherVisibleWindow(main)) != nullptr; }, 5000));
        if (video) {
            EXPECT_TRUE(pumpUntil([&] { return looksLike(fieldColourOf(video), clip.field); }, 3000))
                << "the picture shows " << std::hex << fieldColourOf(video);
        }

        EXPECT_TRUE(monitor.waitForSilence(10, 8000)) << "does not end: " << peaks(monitor);
        stopRowClip(question);
    }
}

}  // namespace

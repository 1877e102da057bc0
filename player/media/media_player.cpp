#include "player/media/media_player.h"

#include <ole2.h>
#include <wmp.h>

#include "core/media/clip_file.h"
#include "player/media/media_host.h"
#include "player/quiz/current_quiz.h"

namespace {

constexpr int kMaxPlayers = kMaxQuestions;
constexpr int kClipIdBase = 400;
constexpr int kWidePathSize = 512;
constexpr int kKindAudio = 1;
constexpr int kKindVideo = 2;
constexpr DWORD kPlayerContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
// The media player control's class {6BF52A52-394A-11D3-B153-00C04F79FAA6} and its player
// interface {6BF52A4F-394A-11D3-B153-00C04F79FAA6}.
constexpr CLSID kMediaPlayerClass = {0x6BF52A52, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};
constexpr IID kMediaPlayerInterface = {0x6BF52A4F, 0x394A, 0x11D3, {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}};

// Per question index (question number minus 1).
HWND mediaHost[kMaxPlayers];
IWMPPlayer* mediaPlayer[kMaxPlayers];
IWMPControls* mediaControls[kMaxPlayers];
// The clip started last; while the rows are built, the row built last.
int currentMedia = 0;
char lastMediaFile[kTextSize];

int indexOf(int questionNumber) {
    return questionNumber >= 1 && questionNumber <= kMaxPlayers ? questionNumber - 1 : -1;
}

// The control takes BSTRs; narrow text is widened with the ANSI code page.
BSTR wideText(const char* text) {
    wchar_t wide[kWidePathSize];
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kWidePathSize) == 0) return nullptr;
    return SysAllocString(wide);
}

// Opening a URL must not start playback by itself: play is asked for right after, and a
// second start of a clip the control could not open is not safe with every control.
void holdAutoStart(IWMPPlayer* player) {
    IWMPSettings* settings = nullptr;
    if (player->get_settings(&settings) != S_OK || !settings) return;
    settings->put_autoStart(VARIANT_FALSE);
    settings->Release();
}

void setUiModeNone(IWMPPlayer* player) {
    BSTR mode = wideText("none");
    if (!mode) return;
    player->put_uiMode(mode);
    SysFreeString(mode);
}

void releaseRow(int index) {
    if (mediaControls[index]) mediaControls[index]->Release();
    if (mediaPlayer[index]) mediaPlayer[index]->Release();
    mediaControls[index] = nullptr;
    mediaPlayer[index] = nullptr;
}

void stopEveryClip() {
    for (IWMPControls* controls : mediaControls)
        if (controls) controls->stop();
}

void deleteClipFile(const char* path) {
    if (path[0]) DeleteFileA(path);
}

void reportLoadFailure(int kind) {
    const char* text = kind == kKindAudio   ? "Impossible de charger le fichier audio."
                       : kind == kKindVideo ? "Impossible de charger le fichier vid\xE9o."
                                            : nullptr;
    if (text) MessageBoxA(nullptr, text, "Tamzo", MB_OK);
}

}  // namespace

bool createRowPlayer(HWND host, int questionNumber) {
    int index = indexOf(questionNumber);
    if (index < 0) return false;
    mediaHost[index] = host;
    currentMedia = index;
    releaseRow(index);
    // A player that cannot be hosted is not made at all: nothing is called through a
    // missing entry point, and the row stays silent.
    AttachControlProc attach = mediaAttachControl();
    if (!attach) return false;
    IWMPPlayer* player = nullptr;
    HRESULT made = CoCreateInstance(kMediaPlayerClass, nullptr, kPlayerContext, kMediaPlayerInterface,
                                    reinterpret_cast<void**>(&player));
    if (made != S_OK || !player) return false;
    mediaPlayer[index] = player;
    attach(player, host, nullptr);
    player->get_controls(&mediaControls[index]);
    holdAutoStart(player);
    setUiModeNone(player);
    return true;
}

void playRowClip(int questionNumber) {
    int index = indexOf(questionNumber);
    if (index < 0 || !theQuiz) return;
    // One clip at a time, and each press starts from the beginning: everything stops and the
    // clip file is written anew. A row without a player still stops what plays and deletes
    // the last clip file; it then has nothing to play, and writes no file.
    stopEveryClip();
    deleteClipFile(lastMediaFile);
    if (!mediaPlayer[index]) return;
    currentMedia = index;
    if (!extractMediaResource(kClipIdBase + questionNumber, theQuiz->mode - 1)) return;
    BSTR url = wideText(lastMediaFile);
    if (!url) return;
    mediaPlayer[index]->put_URL(url);
    SysFreeString(url);
    if (mediaControls[index]) mediaControls[index]->play();
}

void stopRowClip(int) {
    // Any stop button stops the clip started last, whichever row it belongs to and whether
    // or not that row has a player of its own.
    char file[kTextSize];
    copyText(file, kTextSize, lastMediaFile);
    if (!mediaControls[currentMedia]) return;
    mediaControls[currentMedia]->stop();
    deleteClipFile(file);
}

void deleteLastMediaFile() {
    // A player keeps its file open until it is stopped, even after the clip has ended.
    stopEveryClip();
    deleteClipFile(lastMediaFile);
}

int extractMediaResource(int resourceId, int kind) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(resourceId), "IMG");
    if (!found) return 0;
    DWORD size = SizeofResource(nullptr, found);
    HGLOBAL loaded = LoadResource(nullptr, found);
    if (!loaded) {
        reportLoadFailure(kind);
        return 0;
    }
    const auto* clip = static_cast<const uint8_t*>(LockResource(loaded));
    if (!clip) return 0;
    const char* prefix = theQuiz ? theQuiz->tempPrefix : "";
    if (!formatClipFileName(lastMediaFile, sizeof lastMediaFile, prefix, resourceId, clipExtension(clip, size)))
        return 0;
    // As for every file the player writes, a failure to create or write it goes unnoticed:
    // the player is then given a path with nothing (or an older clip) behind it.
    HANDLE file = CreateFileA(lastMediaFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, clip, size, &written, nullptr);
        CloseHandle(file);
    }
    FreeResource(loaded);
    return 1;
}

IWMPPlayer* rowPlayer(int questionNumber) {
    int index = indexOf(questionNumber);
    return index < 0 ? nullptr : mediaPlayer[index];
}

const char* lastMediaFilePath() { return lastMediaFile; }

void releaseRowPlayers() {
    for (int i = 0; i < kMaxPlayers; ++i) {
        releaseRow(i);
        mediaHost[i] = nullptr;
    }
}

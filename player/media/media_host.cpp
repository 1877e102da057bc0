#include "player/media/media_host.h"

#include "player/quiz/current_quiz.h"

namespace {

HMODULE atlModule = nullptr;
AttachControlProc attachControl = nullptr;
bool comReady = false;  // CoUninitialize only balances a CoInitialize that succeeded

bool isMediaQuiz() { return theQuiz && (theQuiz->mode == 2 || theQuiz->mode == 3); }

}  // namespace

void initMediaHost() {
    if (!isMediaQuiz()) return;
    // Without the host library no player can be shown; COM is then left alone.
    atlModule = LoadLibraryA("atl.dll");
    if (!atlModule) return;
    attachControl = reinterpret_cast<AttachControlProc>(
        reinterpret_cast<void*>(GetProcAddress(atlModule, "AtlAxAttachControl")));
    comReady = SUCCEEDED(CoInitialize(nullptr));
}

void shutdownMediaHost(HWND mainWindow, void (*releaseControls)()) {
    if (!isMediaQuiz()) return;
    // The hosts go with the main window and let their players go; the references kept for
    // the play and stop buttons must be given back before COM closes.
    DestroyWindow(mainWindow);
    if (releaseControls) releaseControls();
    if (comReady) CoUninitialize();
    comReady = false;
    attachControl = nullptr;
    if (atlModule) FreeLibrary(atlModule);
    atlModule = nullptr;
}

AttachControlProc mediaAttachControl() { return attachControl; }

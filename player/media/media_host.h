#pragma once
// The control host of an audio or video quiz: the system's ActiveX host library and COM,
// prepared before any window exists and torn down after the message loop.
#include <windows.h>
#include <unknwn.h>

// Prepares the control host for the players of an audio or video quiz (other kinds: nothing).
void initMediaHost();
// Tears the control host down after the message loop; in an audio or video quiz this
// destroys the main window first, then calls releaseControls (the players give back the
// references they keep: the media players' releaseRowPlayers) before COM closes. The host
// knows nothing of the players; they reach it through mediaAttachControl only.
void shutdownMediaHost(HWND mainWindow, void (*releaseControls)());

// The host library's "AtlAxAttachControl": puts a control inside a window, which then owns it.
using AttachControlProc = HRESULT(WINAPI*)(IUnknown* control, HWND window, IUnknown** container);

// The entry point found by initMediaHost, or null when the library or the entry point is
// missing (and in the text and picture kinds): players cannot be hosted then.
AttachControlProc mediaAttachControl();

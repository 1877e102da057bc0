#pragma once
#include <windows.h>

// Prepares the control host for the players of an audio or video quiz (other kinds: nothing).
void initMediaHost();
// Tears the control host down after the message loop; in an audio or video quiz this
// destroys the main window first.
void shutdownMediaHost(HWND mainWindow);

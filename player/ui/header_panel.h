#pragma once
#include <windows.h>

// Control ids of the header strip that other windows use.
constexpr int kLinkLabelId = 24;
constexpr int kSaveButtonId = 27;
constexpr int kCodeBoxId = 30;
constexpr int kScoreLabelId = 32;
constexpr int kHideFoundId = 33;  // "Cacher", picture-grid quizzes only

INT_PTR CALLBACK HeaderPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the link label its underlined font and the link cursor (as the class cursor of the
// label's window class).
void styleLinkLabel(HWND label);

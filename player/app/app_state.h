#pragma once
#include <windows.h>

// Process-wide state of the application shell, one of each for the life of the process.
extern HBRUSH faceBrush;           // RGB(212, 208, 200): background of the footer label
extern HWND headerPanelWindow;     // also kept in the record's headerPanel
extern HWND questionPanelWindow;   // also kept in the record's questionPanel; gets dialog keys

constexpr int kFooterLabelId = 8000;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

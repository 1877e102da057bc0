/*
 * Declares the header panel's dialog procedure.
 */
#pragma once
#include <windows.h>

INT_PTR CALLBACK HeaderPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

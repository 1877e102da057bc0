/*
 * Declares the question panel's dialog procedure.
 */
#pragma once
#include <windows.h>

INT_PTR CALLBACK QuestionPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

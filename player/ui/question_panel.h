#pragma once
// The question panel: the scrolling child dialog (template 1001) holding one row of
// controls per question, built and graded when it initialises.
#include <windows.h>

INT_PTR CALLBACK QuestionPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

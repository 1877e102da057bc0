#pragma once
// The answer boxes: standard single-line edit controls with the play keys added. Enter
// (released, or pressed with Alt) and every loss of focus grade the box; F1 spreads its
// text; F2 saves the progress file.
#include <windows.h>

// The standard edit procedure that AnswerBoxProc forwards to; the same for every box.
extern WNDPROC baseEditProc;

LRESULT CALLBACK AnswerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// Installs AnswerBoxProc on a freshly created answer box and keeps the edit procedure.
void subclassAnswerBox(HWND box);

// F1: writes the box's text into every answer box whose feedback label does not read
// "BRAVO", moving the focus through them so that each is graded as it loses it, and gives
// the focus back to the box.
void spreadAnswer(HWND box);

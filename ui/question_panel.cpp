/*
 * Dialog procedure of the question panel, which handles only WM_INITDIALOG.
 */
#include "ui/question_panel.h"

INT_PTR CALLBACK QuestionPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)panel;
    (void)wParam;
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    }
    return FALSE;
}

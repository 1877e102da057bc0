/*
 * Dialog procedure of the header panel, which handles only WM_INITDIALOG.
 */
#include "ui/header_panel.h"

INT_PTR CALLBACK HeaderPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)panel;
    (void)wParam;
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    }
    return FALSE;
}

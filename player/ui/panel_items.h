#pragma once
// The question panel's controls by id, each looked up once. Finding a dialog item walks every
// child of the panel (a round trip to the window server under Wine), and a 96-question panel
// has several hundred: grading one answer reads every feedback label for the score, and F1
// grades every box in turn.
#include <windows.h>

// The child of `panel` with control id `id`, or null. A remembered handle is used only while
// it is still that panel's child with that id, so a panel built anew is looked up afresh.
HWND panelItem(HWND panel, int id);

// The text of the panel's control `id` into `text` (always terminated; empty without it).
void readPanelItemText(HWND panel, int id, char* text, int size);

#pragma once
// One window per progress file: two copies of a quiz started in one folder would write the
// same file, the last one closed overwriting the other's answers. The second start brings the
// first window to the front and ends.
#include <windows.h>

// Claims the progress file of this start (its full path). False when another running copy
// holds it: that copy's main window has been brought to the front, and this start should end.
bool claimProgressFile();

// Tells later starts which window holds the progress file claimed above.
void publishMainWindow(HWND window);

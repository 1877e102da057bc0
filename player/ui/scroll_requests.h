#pragma once
// Private WM_VSCROLL request codes of the question panel: one wheel notch, 50 pixels.
constexpr int kScrollWheelDown = 500;
constexpr int kScrollWheelUp = 501;

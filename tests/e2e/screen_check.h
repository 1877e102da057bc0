#pragma once
// Checks what is on the screen against what a window's controls say should be there: every
// visible control painted where it now is, and nothing but the background where there is no
// control. Repaints may lag behind a move a moment; the checks wait a bounded time.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The pixels of a screen area, read at once.
class ScreenImage {
public:
    explicit ScreenImage(const RECT& area);
    const RECT& area() const { return area_; }
    bool contains(int x, int y) const { return x >= area_.left && x < area_.right && y >= area_.top && y < area_.bottom; }
    COLORREF at(int x, int y) const;  // screen coordinates inside area()
    bool operator==(const ScreenImage& other) const;
    const std::vector<uint32_t>& pixels() const { return pixels_; }

private:
    RECT area_;
    std::vector<uint32_t> pixels_;  // 0x00RRGGBB, rows top down
};

// The colours a question panel paints with: its background (the quiz's colour) and the
// text drawn on it (black on a light background, white on a dark one).
struct PanelColours {
    COLORREF background;
    COLORREF text;
};

// The colour that fills a feedback label showing word.
COLORREF feedbackFill(const std::string& word);

// Where the visible part of the question panel differs from its controls: an answer box or
// framed label whose inside does not show its own fill, a label with text that shows none of
// it, or a place without a visible control that shows anything but the background. Empty
// when the screen is as the controls say. Waits up to timeoutMs for late repaints.
std::string panelPaintFaults(HWND panel, const PanelColours& colours, int timeoutMs = 3000);

// Whether the window shows the same pixels as when it is made to paint itself afresh.
bool paintedAsAfresh(HWND window, int timeoutMs = 3000);

}  // namespace e2e

/*
 * Captures screen areas into pixel arrays and checks them against what the question panel's
 * visible children say should be shown. faultsNow takes one capture of the panel's client area and
 * sorts each visible child into a kind. It then checks the fill bands of answer boxes and framed
 * labels, looks for any text pixel in fully visible labels, and samples a grid elsewhere for the
 * background. panelPaintFaults repeats that check until it comes back empty or the time runs out.
 * paintedAsAfresh compares a settled capture with one taken after a forced full repaint.
 */
#include "screen_check.h"

#include <cstring>

#include "quiz_app.h"

namespace e2e {

ScreenImage::ScreenImage(const RECT& area) : area_(area) {
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    // An empty or inverted area leaves area_ zeroed and pixels_ empty, so at() must not be called
    // on such an image.
    if (width <= 0 || height <= 0) {
        area_ = {};
        return;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is area.top, matching the layout pixels_
    // keeps.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // 32 bits per pixel lets each pixel be copied straight into one uint32_t.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // The blit must be finished before its bits are read through the raw pointer.
    GdiFlush();
    pixels_.resize(static_cast<size_t>(width) * height);
    std::memcpy(pixels_.data(), bits, pixels_.size() * 4);
    // The unused top byte is cleared so that operator== compares colours only.
    for (uint32_t& p : pixels_) p &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

COLORREF ScreenImage::at(int x, int y) const {
    // Example: area (10,20)-(110,70) is 100 wide, so pixel (15,22) is at index 2*100+5 = 205.
    uint32_t p = pixels_[static_cast<size_t>(y - area_.top) * (area_.right - area_.left) + (x - area_.left)];
    // The DIB keeps blue in the low byte, while COLORREF keeps red there, so the channels are
    // swapped.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool ScreenImage::operator==(const ScreenImage& other) const {
    return EqualRect(&area_, &other.area_) && pixels_ == other.pixels_;
}

COLORREF feedbackFill(const std::string& word) {
    // Words matched by none of these tests, including unknown ones, get the last fill.
    if (word == "?") return GetSysColor(COLOR_3DFACE);
    if (word == "BRAVO") return RGB(0, 255, 0);
    if (word == "FAUX") return RGB(255, 0, 0);
    if (word == "Anagramme") return RGB(255, 100, 0);
    return RGB(255, 203, 38);
}

namespace {

constexpr int kQuestionTextId = 3000;
constexpr int kFirstFeedbackLabelId = 5001;
constexpr int kLastFeedbackLabelId = 5999;

// One visible control as the checks see it, in screen coordinates.
struct Shown {
    HWND window;
    RECT rect;
    enum Kind { Box, Framed, Label, Other } kind;
    COLORREF fill;
};

Shown describeControl(HWND control) {
    Shown s{control, screenRect(control), Shown::Other, 0};
    std::string cls = className(control);
    LONG style = windowStyle(control);
    int id = GetDlgCtrlID(control);
    // Class names are compared without regard to case, and edit boxes are expected in the system
    // window colour.
    if (_stricmp(cls.c_str(), "Edit") == 0) {
        s.kind = Shown::Box;
        s.fill = GetSysColor(COLOR_WINDOW);
    } else if (_stricmp(cls.c_str(), "Static") == 0 && (style & SS_TYPEMASK) != SS_BITMAP) {
        if (id == kQuestionTextId) {
            s.kind = Shown::Framed;
            s.fill = RGB(255, 255, 192);
        } else if (id >= kFirstFeedbackLabelId && id <= kLastFeedbackLabelId) {
            s.kind = Shown::Framed;
            s.fill = feedbackFill(windowText(control));
        } else if ((style & WS_BORDER) == 0 && !windowText(control).empty()) {
            s.kind = Shown::Label;
        }
    }
    return s;
}

bool inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The inside of a box or framed label, less its frame (the box's sunken edge is two pixels),
// in two bands along its left and right sides where centred text does not reach.
bool fillBand(const Shown& s, int x, int y) {
    // Example: a box spanning x 100..200 has edge 3, so its inside is 103..197 and its bands are x
    // 103..106 and 193..196.
    int edge = s.kind == Shown::Box ? 3 : 2;
    RECT in = s.rect;
    InflateRect(&in, -edge, -edge);
    if (!inside(in, x, y)) return false;
    return x < in.left + 4 || x >= in.right - 4;
}

std::string describeFault(const Shown& s, const char* what) {
    RECT r = s.rect;
    return "\n  " + std::to_string(GetDlgCtrlID(s.window)) + " at screen (" + std::to_string(r.left) + ", " +
           std::to_string(r.top) + ") " + what;
}

std::string faultsNow(HWND panel, const PanelColours& colours) {
    RECT view = clientRect(panel);
    // The client rectangle is mapped as two points into screen coordinates, the space the capture
    // and screenRect use.
    MapWindowPoints(panel, HWND_DESKTOP, reinterpret_cast<POINT*>(&view), 2);
    ScreenImage image(view);
    std::vector<Shown> shown;
    for (HWND c : childWindows(panel))
        if (isVisible(c)) shown.push_back(describeControl(c));

    std::string faults;
    for (const Shown& s : shown) {
        RECT part;
        // Controls scrolled wholly out of view are skipped, and partly shown boxes are checked
        // only on their visible part.
        if (!IntersectRect(&part, &s.rect, &view)) continue;
        if (s.kind == Shown::Box || s.kind == Shown::Framed) {
            int wrong = 0;
            for (int y = part.top; y < part.bottom; ++y)
                for (int x = part.left; x < part.right; ++x)
                    if (fillBand(s, x, y) && image.at(x, y) != s.fill) ++wrong;
            if (wrong) faults += describeFault(s, ("shows " + std::to_string(wrong) + " pixels not its fill").c_str());
        } else if (s.kind == Shown::Label && EqualRect(&part, &s.rect)) {
            bool text = false;
            for (int y = part.top; y < part.bottom && !text; ++y)
                for (int x = part.left; x < part.right && !text; ++x) text = image.at(x, y) == colours.text;
            if (!text) faults += describeFault(s, "shows none of its text");
        }
    }
    // Everywhere else the background, a pixel's width around each control spared for frames.
    int stray = 0;
    POINT first = {};
    // Only every second pixel in each direction is sampled, a quarter of the area.
    for (int y = view.top; y < view.bottom; y += 2)
        for (int x = view.left; x < view.right; x += 2) {
            bool covered = false;
            for (const Shown& s : shown) {
                RECT around = s.rect;
                InflateRect(&around, 1, 1);
                // The one-pixel margin spares frames drawn just outside a control's rectangle.
                if ((covered = inside(around, x, y))) break;
            }
            if (covered || image.at(x, y) == colours.background) continue;
            // Only the first stray point is recorded; the rest are only counted.
            if (!stray++) first = {x, y};
        }
    if (stray)
        faults += "\n  " + std::to_string(stray) + " places without a control are not the background, the first at screen (" +
                  std::to_string(first.x) + ", " + std::to_string(first.y) + ")";
    return faults;
}

}  // namespace

std::string panelPaintFaults(HWND panel, const PanelColours& colours, int timeoutMs) {
    std::string faults;
    // The result of waitUntil is ignored: faults keeps the last attempt, which is empty only on
    // success.
    waitUntil([&] { return (faults = faultsNow(panel, colours)).empty(); }, timeoutMs);
    return faults;
}

// The window's pixels once they stop changing (a repaint under way has ended).
static ScreenImage stillImage(const RECT& r, int timeoutMs) {
    ScreenImage last(r);
    waitUntil([&] {
        // Captures are 100 ms apart, and the wait ends when two in a row are equal.
        Sleep(100);
        ScreenImage now(r);
        bool still = now == last;
        last = now;
        return still;
    }, timeoutMs);
    // On time-out this is the latest capture, even if it was still changing.
    return last;
}

bool paintedAsAfresh(HWND window, int timeoutMs) {
    RECT r = screenRect(window);
    ScreenImage before = stillImage(r, timeoutMs);
    // The window, its frame and all children are invalidated and erased, so everything repaints
    // before the second settled capture.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return before == stillImage(r, timeoutMs);
}

}  // namespace e2e

// The header strip: score, code, title, explanations, author, the link, "Sauver" and, in a
// picture quiz, "Cacher". Used with the mouse only (no tab stops).
#include "player/ui/header_panel.h"

#include <shellapi.h>

#include <cstdio>

#include "player/quiz/current_quiz.h"
#include "player/ui/panel_view.h"
#include "player/ui/progress_saving.h"
#include "player/resources/resource_ids.h"
#include "core/ui/header_layout.h"
#include "core/ui/link_target.h"
#include "player/ui/row_layout.h"

namespace {

// The one brush for the strip's background. It is made at WM_INITDIALOG, deleted at WM_DESTROY,
// and returned for the dialog itself, for the link label and for header controls with ids 20 to
// 33.
HBRUSH headerBrush = nullptr;
const COLORREF kHeaderColour = RGB(128, 128, 255);
const COLORREF kLinkColour = RGB(50, 50, 255);

// Stock is the GUI font, and Title and Score are the quiz record's fonts. None keeps the class
// default; the link label gets its font from styleLinkLabel instead.
enum class FontKind { None, Stock, Title, Score };

struct ControlPlace {
    int id;
    const char* className;
    DWORD style;
    int x, y, width, height;
    FontKind font;
};

// Gives the child the place's id as its control id. The Title and Score fonts read theQuiz
// unchecked, so a quiz must be loaded before the panel initialises.
HWND createControl(HWND panel, const ControlPlace& place, const char* text) {
    HWND control = CreateWindowExA(0, place.className, text, place.style, place.x, place.y, place.width, place.height,
                                   panel, reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)),
                                   GetModuleHandleA(nullptr), nullptr);
    switch (place.font) {
    case FontKind::Stock:
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        break;
    case FontKind::Title:
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(theQuiz->titleFont), FALSE);
        break;
    case FontKind::Score:
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(theQuiz->scoreFont), FALSE);
        break;
    case FontKind::None:
        break;
    }
    return control;
}

void onInitDialog(HWND panel) {
    const QuizRecord& rec = *theQuiz;
    char score[32];
    // The score starts at zero out of the question count, for example " 0 / 96".
    std::snprintf(score, sizeof score, " 0 / %d", static_cast<int>(rec.questionCount));

    const DWORD label = WS_CHILD | WS_VISIBLE;
    // The author's texts are shown as written: a "&" is no mnemonic there.
    const DWORD authorText = label | SS_NOPREFIX;
    // The bordered statics with ids 120 to 122 are one pixel thick and draw the dividers: one
    // under the score, and vertical lines at x 100 and x 730.
    const DWORD line = WS_CHILD | WS_VISIBLE | WS_BORDER;
    struct Entry {
        ControlPlace place;
        const char* text;
    } const entries[] = {
        {{kLinkLabelId, "Static", authorText | SS_NOTIFY, 736, 5, 115, 18, FontKind::None}, rec.linkText},
        {{25, "Static", label, 736, 25, 27, 18, FontKind::Stock}, "Par :"},
        {{26, "Static", authorText, 763, 25, 85, 18, FontKind::Stock}, rec.author},
        {{kHideFoundId, "button", label | BS_AUTOCHECKBOX, 636, 5, 55, 18, FontKind::Stock}, "Cacher"},
        {{kSaveButtonId, "button", label | BS_PUSHBUTTON, 666, 25, 55, 18, FontKind::Stock}, "Sauver"},
        {{28, "Static", authorText, 110, 19, 490, 27, FontKind::Stock}, rec.explanations},
        {{29, "Static", authorText, 110, 3, 190, 18, FontKind::Title}, rec.title},
        {{31, "Static", label, 7, 29, 36, 15, FontKind::Stock}, " Code :"},
        {{kScoreLabelId, "Static", label | SS_CENTER, 10, 1, 80, 20, FontKind::Score}, score},
        {{kCodeBoxId, "edit", label | ES_READONLY, 44, 29, 53, 16, FontKind::Stock}, ""},
        {{120, "Static", line, 0, 26, 100, 1, FontKind::None}, ""},
        {{121, "Static", line, 100, 0, 1, 50, FontKind::None}, ""},
        {{122, "Static", line, 730, 0, 1, 50, FontKind::None}, ""},
    };
    // Positions here are only a first placement: onSize moves the controls that headerLayout has
    // slots for.
    for (const Entry& e : entries) {
        // "Cacher" hides found pictures: only a picture-grid quiz has it.
        if (e.place.id == kHideFoundId && rec.mode != 1) continue;
        HWND control = createControl(panel, e.place, e.text);
        // Must come after creation, since the font is sized from the label's client height: 18
        // pixels give a height of -(18 * 3 / 4) = -13.
        if (e.place.id == kLinkLabelId) styleLinkLabel(control);
    }
    headerBrush = CreateSolidBrush(kHeaderColour);
}

void onSize(HWND panel) {
    RECT client;
    GetClientRect(panel, &client);
    HeaderSlot slots[kHeaderSlotCount];
    headerLayout(client.right - client.left, slots);
    for (const HeaderSlot& s : slots) {
        HWND control = GetDlgItem(panel, s.id);
        // A slot whose control was never made, such as "Cacher" outside a picture quiz, has no
        // window and is skipped.
        if (control) SetWindowPos(control, nullptr, s.x, s.y, s.width, s.height, SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    }
}

void openLink() {
    char target[64];
    // linkTarget derives the target from the link text into 64 bytes; when it fails, or no quiz is
    // loaded, nothing opens.
    if (theQuiz && linkTarget(theQuiz->linkText, target, sizeof target))
        ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
}

// Only the plain click notifications (notification code 0) act.
void onCommand(HWND panel, WPARAM wParam) {
    switch (wParam) {
    case kLinkLabelId:
        openLink();
        break;
    case kSaveButtonId:
        // The warning is owned by the top-level window rather than the panel. The focus then
        // returns to the last box without moving the view.
        if (theQuiz) saveProgressOrWarn(*theQuiz, GetAncestor(panel, GA_ROOT));
        resumeTypingInLastBox(false);
        break;
    case kHideFoundId:
        // Toggling "Cacher" lays the rows out again, so the last box may have moved and is brought
        // back into view.
        if (theQuiz) relayoutRows(*theQuiz);
        resumeTypingInLastBox(true);
        break;
    }
}

INT_PTR onCtlColorStatic(HDC dc, HWND control) {
    LONG id = GetWindowLongA(control, GWL_ID);
    if (id == kLinkLabelId) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kLinkColour);
        return reinterpret_cast<INT_PTR>(headerBrush);
    }
    // Read-only edits and check boxes also send this message, so the code box (30) and "Cacher"
    // (33) share the header colour; the divider lines (120 to 122) keep the default.
    if (id >= 20 && id <= 33) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(headerBrush);
    }
    return 0;
}

}  // namespace

void styleLinkLabel(HWND label) {
    RECT client;
    GetClientRect(label, &client);
    LOGFONTA lf = {};
    // A negative height asks for that character height, here three quarters of the label's height.
    lf.lfHeight = -((client.bottom * 3) / 4);
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = TRUE;
    // Lives as long as the process: the label keeps using it until the end.
    HFONT font = CreateFontIndirectA(&lf);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINK_CURSOR));
    SetClassLongA(label, GCL_HCURSOR, static_cast<LONG>(reinterpret_cast<LONG_PTR>(hand)));
}

INT_PTR CALLBACK HeaderPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        onInitDialog(panel);
        // TRUE lets the dialog manager set the default focus.
        return TRUE;
    case WM_SIZE:
        onSize(panel);
        return 0;
    case WM_COMMAND:
        onCommand(panel, wParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        return onCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORDLG:
        return reinterpret_cast<INT_PTR>(headerBrush);
    case WM_DESTROY:
        if (headerBrush) DeleteObject(headerBrush);
        // Reset so that a later initialisation starts without a stale handle.
        headerBrush = nullptr;
        return 0;
    }
    return 0;
}

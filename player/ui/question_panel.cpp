/*
 * The question panel's dialog procedure. At initialisation it opens the saved progress, makes the
 * panel font, has buildQuestionRows create and grade every row, and then sets the scroll ranges
 * from the content size that the rows leave in the quiz record. Scroll bar requests and wheel
 * notches become a clamped bar position, which scrollPanelTo applies; a wheel notch is posted back
 * as WM_VSCROLL with the private request codes kScrollWheelUp and kScrollWheelDown. The colour
 * messages draw labels on the quiz background, feedback labels by their verdict word, and the
 * question text on pale yellow. The play and stop buttons of audio and video quizzes go to the
 * media player, and closing deletes the green brush and the last media file.
 */
#include "player/ui/question_panel.h"

#include <cstring>

#include "player/media/media_player.h"
#include "player/quiz/current_quiz.h"
#include "player/quiz/progress_file.h"
#include "player/resources/resource_ids.h"
#include "core/quiz/answer_box_numbers.h"
#include "core/ui/answer_text.h"
#include "player/ui/panel_view.h"
#include "player/ui/question_panel_rows.h"
#include "player/ui/row_layout.h"
#include "player/ui/scroll_requests.h"

namespace {

HBRUSH greenBrush = nullptr;  // background of "BRAVO", for the life of the panel
// Loaded only for audio and video quizzes (modes 2 and 3); the rows get them either way.
MediaIcons mediaIcons;

constexpr int kVerticalLine = 310;
constexpr int kHorizontalLine = 1;
constexpr int kWheelStep = 50;
constexpr WORD kWheelNotchUp = 120;
constexpr WORD kWheelNotchDown = 65416;  // -120
constexpr int kDarkComponent = 69;       // background components at or below: white text
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kPaleYellow = RGB(255, 255, 192);
// Media button ids run from base + 1 to base + 96; an id past that is not treated as a play or
// stop button.
constexpr int kHighestMediaQuestion = 96;

INT_PTR brushResult(HBRUSH brush) { return reinterpret_cast<INT_PTR>(brush); }

// Replaces any earlier panel font held by the record. A positive lfHeight of 15 is a cell height,
// weight 100 is FW_THIN, and every other zeroed field takes the default.
void makePanelFont(QuizRecord& rec) {
    if (rec.panelFont) DeleteObject(rec.panelFont);
    LOGFONTA description = {};
    description.lfHeight = 15;
    description.lfWeight = 100;
    rec.panelFont = CreateFontIndirectA(&description);
}

INT_PTR onInitDialog(HWND panel) {
    if (greenBrush) DeleteObject(greenBrush);
    greenBrush = CreateSolidBrush(kGreen);
    if (!theQuiz) return TRUE;
    QuizRecord& rec = *theQuiz;
    // Zeroed here because building the rows sets both anew; the width then gets a margin of 80 for
    // two-answer quizzes and 20 otherwise.
    rec.contentWidth = 0;
    rec.contentHeight = 0;
    if (rec.mode == 2 || rec.mode == 3) {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        mediaIcons.play = LoadIconA(instance, MAKEINTRESOURCEA(IDI_PLAY));
        mediaIcons.stop = LoadIconA(instance, MAKEINTRESOURCEA(IDI_STOP));
    }
    // The progress stays open across the whole build because each answer box reads the next saved
    // line in question order.
    ProgressFile progress;
    openProgress(progress);
    makePanelFont(rec);
    buildQuestionRows(rec, panel, progress, mediaIcons);
    rec.contentWidth += answersPerQuestionOf(rec) == 2 ? 80 : 20;
    closeProgress(progress);
    // Needs the content size that was just computed, so it must come after the rows are built.
    setScrollRanges(rec, panel);
    return TRUE;
}

// Lines are 310 pixels vertically and 1 pixel sideways, and a page is the bar's own page. For
// example, a wheel step down from position 400 gives 450 before clamping.
int scrolledPosition(int request, const SCROLLINFO& info, int line, bool vertical) {
    switch (request) {
    case SB_LINEUP: return info.nPos - line;
    case SB_LINEDOWN: return info.nPos + line;
    case SB_PAGEUP: return info.nPos - static_cast<int>(info.nPage);
    case SB_PAGEDOWN: return info.nPos + static_cast<int>(info.nPage);
    case SB_THUMBTRACK: return info.nTrackPos;
    }
    // SB_LEFT and SB_RIGHT share the codes of SB_TOP and SB_BOTTOM, so on the horizontal bar they
    // leave the position where it is.
    if (!vertical) return info.nPos;
    switch (request) {
    case SB_TOP: return 0;
    case SB_BOTTOM: return info.nMax;
    case kScrollWheelDown: return info.nPos + kWheelStep;
    case kScrollWheelUp: return info.nPos - kWheelStep;
    }
    return info.nPos;
}

// Moves one bar and the content with it.
void onScroll(HWND panel, int bar, WPARAM wParam) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    // SIF_TRACKPOS is needed for SB_THUMBTRACK, which reads nTrackPos and not nPos.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(panel, bar, &info);
    bool vertical = bar == SB_VERT;
    int position = scrolledPosition(LOWORD(wParam), info, vertical ? kVerticalLine : kHorizontalLine, vertical);
    // Clamps to the bar's range: a line up at position 100 gives -210, which becomes nMin.
    if (position < info.nMin) position = info.nMin;
    if (position > info.nMax) position = info.nMax;
    scrollPanelTo(panel, bar, position);
}

void onMouseWheel(HWND panel, WPARAM wParam) {
    // HIWORD gives the delta as an unsigned WORD, so one notch down reads 65536 - 120 = 65416.
    // Only an exact single notch acts; any other delta is ignored.
    WORD delta = HIWORD(wParam);
    if (delta == kWheelNotchUp) PostMessageA(panel, WM_VSCROLL, kScrollWheelUp, 0);
    else if (delta == kWheelNotchDown) PostMessageA(panel, WM_VSCROLL, kScrollWheelDown, 0);
}

// Feedback labels are painted by their word; a label still reading "?" keeps the default.
INT_PTR feedbackColours(const QuizRecord& rec, HDC dc, HWND label) {
    char word[kTextSize] = "";
    GetWindowTextA(label, word, kTextSize);
    // Returning FALSE leaves the label with the default colours.
    if (std::strcmp(word, kWordEmpty) == 0) return FALSE;
    if (std::strcmp(word, kWordRight) == 0) {
        SetBkColor(dc, kGreen);
        return brushResult(greenBrush);
    }
    // Every verdict except "right" gets a red text background. The brush that fills the label is
    // orange for an anagram, red for a wrong answer and amber for any other word.
    SetBkColor(dc, kRed);
    if (std::strcmp(word, kWordAnagram) == 0) return brushResult(rec.orangeBrush);
    if (std::strcmp(word, kWordWrong) == 0) return brushResult(rec.redBrush);
    return brushResult(rec.amberBrush);
}

INT_PTR onCtlColorStatic(HDC dc, HWND label) {
    if (!theQuiz) return FALSE;
    const QuizRecord& rec = *theQuiz;
    int id = GetWindowLongA(label, GWL_ID);
    int boxes = answerBoxCount(rec);
    // Number labels (up to 2240 plus the box count), answer captions and hint lines are drawn
    // transparent on the quiz's background brush.
    bool onBackground = (id > kNumberLabelId - 1 && id <= 2240 + boxes) || id == kAnswerCaptionId ||
                        (id > kHintLineBaseId && id <= kHintLineBaseId + boxes);
    if (onBackground) {
        SetBkMode(dc, TRANSPARENT);
        // Text is black when the red or green component is above 69. For example, a background of
        // RGB(0, 0, 255) gets white text, because blue is not looked at.
        bool light = rec.backRed > kDarkComponent || rec.backGreen > kDarkComponent;
        SetTextColor(dc, light ? RGB(0, 0, 0) : RGB(255, 255, 255));
        return brushResult(rec.backBrush);
    }
    // Feedback label ids run from base + 1 to base + box count, matching the answer boxes one to
    // one.
    if (id > kFeedbackLabelBaseId && id <= kFeedbackLabelBaseId + boxes) return feedbackColours(rec, dc, label);
    if (id == kQuestionTextId) {
        SetBkColor(dc, kPaleYellow);
        return brushResult(rec.paleYellowBrush);
    }
    return FALSE;
}

void onCommand(WPARAM wParam) {
    if (!theQuiz || (theQuiz->mode != 2 && theQuiz->mode != 3)) return;
    int id = LOWORD(wParam);
    // The id minus the base is the question number; for example, kPlayButtonBaseId + 5 plays the
    // clip of row 5.
    if (id > kPlayButtonBaseId && id <= kPlayButtonBaseId + kHighestMediaQuestion) playRowClip(id - kPlayButtonBaseId);
    else if (id > kStopButtonBaseId && id <= kStopButtonBaseId + kHighestMediaQuestion) stopRowClip(id - kStopButtonBaseId);
}

// Runs on both WM_CLOSE and WM_DESTROY; nulling the brush makes the second run skip the delete.
void onClose() {
    if (greenBrush) DeleteObject(greenBrush);
    greenBrush = nullptr;
    deleteLastMediaFile();
}

}  // namespace

INT_PTR CALLBACK QuestionPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(panel);
    case WM_SIZE:
        // The bars are refreshed first, so that the box is brought into view against the panel's
        // new size.
        if (theQuiz) refreshScrollBars(*theQuiz, panel);
        // A smaller panel may have left the box being typed in out of view.
        keepFocusedBoxInView(panel);
        return FALSE;
    case WM_VSCROLL:
        onScroll(panel, SB_VERT, wParam);
        return FALSE;
    case WM_HSCROLL:
        onScroll(panel, SB_HORZ, wParam);
        return FALSE;
    case WM_MOUSEWHEEL:
        onMouseWheel(panel, wParam);
        return FALSE;
    case WM_CTLCOLORDLG:
        return theQuiz ? brushResult(theQuiz->backBrush) : FALSE;
    case WM_CTLCOLORSTATIC:
        return onCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_COMMAND:
        onCommand(wParam);
        return FALSE;
    case WM_CLOSE:
    case WM_DESTROY:
        onClose();
        return FALSE;
    }
    return FALSE;
}

#include "player/ui/question_panel_rows.h"

#include "player/media/media_player.h"
#include "player/media/picture_loader.h"
#include "player/media/picture_prefetch.h"
#include "player/ui/answer_box.h"
#include "core/quiz/answer_box_numbers.h"
#include "player/ui/answer_check.h"
#include "core/ui/answer_text.h"
#include "core/ui/word_count.h"

namespace {

constexpr int kModeText = 0;
constexpr int kModePicture = 1;
constexpr int kModeAudio = 2;
constexpr int kModeVideo = 3;
constexpr int kAnswerModeWordCount = 5;

constexpr DWORD kNumberStyle = WS_CHILD | WS_VISIBLE | SS_RIGHT;
// Labels that show the author's texts (captions, hints, questions) draw a "&" as written
// rather than taking it for a mnemonic.
constexpr DWORD kCaptionStyle = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
constexpr DWORD kHintStyle = WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX;
constexpr DWORD kFramedLabelStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTERIMAGE | SS_CENTER;
constexpr DWORD kQuestionTextStyle = kFramedLabelStyle | SS_NOPREFIX;
constexpr DWORD kPictureStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTERIMAGE | SS_BITMAP;
constexpr DWORD kHostStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
constexpr DWORD kGridBoxStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER;
// The extra bit has no meaning for an edit control; the text quiz's boxes have always had it.
constexpr DWORD kTextBoxStyle = kGridBoxStyle | 0x0200;
constexpr DWORD kMediaButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_ICON | BS_DEFPUSHBUTTON;

constexpr int kGridBoxLimit = 128;
constexpr int kTextRowPitch = 25;
constexpr int kFirstRowTop = 5;
constexpr int kTwoAnswerLabelWidth = 60;
// A two-answer text quiz shows its two legends on a line of their own above the first row,
// centred over the two boxes, in the GUI font as the grid's captions.
constexpr int kTextLegendHeight = 16;
constexpr int kTextLegendGap = 2;

struct Box {
    int x, y, width, height;
};

HWND createControl(HWND panel, const char* className, const char* text, DWORD style, Box at, int id) {
    return CreateWindowExA(0, className, text, style, at.x, at.y, at.width, at.height, panel,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

void setPanelFont(HWND control, const QuizRecord& rec) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(rec.panelFont), FALSE);
}

void setGuiFont(HWND control) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
}

HWND createNumberLabel(HWND panel, int question, int id, Box at) {
    char number[16];
    wsprintfA(number, "%d.", question);
    return createControl(panel, "Static", number, kNumberStyle, at, id);
}

// Whether the panel refused the focus during this build: built hidden, under Wine it cannot
// take it until it shows, and nothing while the rows are built shows it.
bool focusRefused = false;

// Gives the focus back to the panel after a grid box. Each call makes a round trip to Wine's
// server, even when the panel has the focus already or cannot take it; with 96 questions the
// calls were a third of the row building. Neither case changes while the rows are built.
void focusPanel(HWND panel) {
    if (focusRefused || GetFocus() == panel) return;
    SetFocus(panel);
    focusRefused = GetFocus() != panel;
}

// Where one answer box and its feedback label go.
struct AnswerField {
    Box box;
    Box label;
};

// One answer box with its feedback label; the box starts with the saved answer and is
// graded at once, so that a resumed quiz shows its earlier verdicts and score. Grid boxes
// take at most 128 characters and hand the focus back to the panel; the narrow labels of
// two-answer rows use the GUI font.
void createAnswerField(QuizRecord& rec, HWND panel, int boxNumber, const char* saved, const AnswerField& field,
                       bool grid) {
    HWND box = createControl(panel, "Edit", saved, grid ? kGridBoxStyle : kTextBoxStyle, field.box,
                             kAnswerBoxBaseId + boxNumber);
    setPanelFont(box, rec);
    if (grid) SendMessageA(box, EM_LIMITTEXT, kGridBoxLimit, 0);
    HWND label = createControl(panel, "Static", kWordEmpty, kFramedLabelStyle, field.label,
                               kFeedbackLabelBaseId + boxNumber);
    if (answersPerQuestionOf(rec) == 2) setGuiFont(label);
    subclassAnswerBox(box);
    checkAnswer(rec, panel, kAnswerBoxBaseId + boxNumber);
    if (grid) focusPanel(panel);
}

// Reads one saved answer for every answer of the question, also beyond two answers where no
// box is made, and creates the fields that place(i, answersPerQuestion) lays out.
template <typename Place>
void createQuestionFields(QuizRecord& rec, HWND panel, ProgressFile& progress, int question, bool grid, Place place) {
    int perQuestion = answersPerQuestionOf(rec);
    for (int i = 1; i <= perQuestion; ++i) {
        char saved[kProgressLineSize];
        nextProgressLine(progress.reader, saved);
        if (perQuestion <= 2)
            createAnswerField(rec, panel, (question - 1) * perQuestion + i, saved, place(i, perQuestion), grid);
    }
}

// A text quiz row: number, question, then the question's answer boxes side by side within
// the box area and their feedback labels side by side within the label area.
void buildTextRow(QuizRecord& rec, HWND panel, ProgressFile& progress, int question, int y) {
    const QuestionNode* node = questionAt(rec, question);
    createNumberLabel(panel, question, kNumberLabelId, {26, y + 2, 19, 17});
    HWND text = createControl(panel, "Static", node ? node->prompt : "", kQuestionTextStyle, {50, y, 550, 20},
                              kQuestionTextId);
    setPanelFont(text, rec);

    createQuestionFields(rec, panel, progress, question, false, [y](int i, int perQuestion) {
        if (perQuestion == 1) return AnswerField{{610, y, 170, 20}, {790, y, 100, 20}};
        // Two labels as wide as a grid's two-answer labels: the longest feedback words
        // ("Anagramme", "y a de l'idée") need 56 pixels in the GUI font, inside the border.
        // They end at 912, within the row's 960 pixels.
        return AnswerField{{610 + 86 * (i - 1), y, 84, 20},
                           {790 + (kTwoAnswerLabelWidth + 2) * (i - 1), y, kTwoAnswerLabelWidth, 20}};
    });
}

// The three pictures of a grid row, loaded with its first question, in column order: their
// sizes set the row's height, and the column whose question exists takes its bitmap; the
// others are deleted when the row is done. A picture that cannot be loaded counts as 260 wide
// and 0 high.
struct RowPictures {
    HBITMAP bitmap[3] = {};
    int width[3] = {};
    int height[3] = {};
    int tallest = 0;

    void load(int firstQuestion) {
        release();
        tallest = 0;
        HINSTANCE instance = GetModuleHandleA(nullptr);
        for (int c = 0; c < 3; ++c) {
            unsigned id = kQuestionPictureBaseId + firstQuestion + c;
            measure(c, takePrefetchedPicture(instance, id));
            if (height[c] > tallest) tallest = height[c];
        }
    }
    void measure(int column, HBITMAP loaded) {
        bitmap[column] = loaded;
        BITMAP info = {};
        if (loaded && GetObjectA(loaded, sizeof info, &info)) {
            width[column] = info.bmWidth;
            height[column] = info.bmHeight;
        } else {
            width[column] = kPictureBox;
            height[column] = 0;
        }
    }
    HBITMAP take(int column) {
        HBITMAP taken = bitmap[column];
        bitmap[column] = nullptr;
        return taken;
    }
    void release() {
        for (HBITMAP& b : bitmap) {
            if (b) DeleteObject(b);
            b = nullptr;
        }
    }
    ~RowPictures() { release(); }
};

struct GridBuilder {
    QuizRecord& rec;
    HWND panel;
    ProgressFile& progress;
    const MediaIcons& icons;
    RowPictures pictures;
    int rowTop = kFirstRowTop;

    void buildQuestion(int question) {
        int column = (question - 1) % 3;
        int perQuestion = answersPerQuestionOf(rec);
        int left = 290 * column + (perQuestion == 2 ? 106 : 46);
        bool picture = rec.mode == kModePicture;
        int boxWidth = picture ? 260 : 240;
        int boxOffset = picture ? 0 : 20;
        if (picture && column == 0) {
            pictures.load(question);
            rec.rowHeights[(question - 1) / 3] = pictures.tallest;
        }
        int textOffset = picture ? pictures.tallest + 10 : rec.mode == kModeAudio ? 0 : 210;
        int line = rowTop + textOffset;

        HWND pictureBox = nullptr;
        if (picture) {
            int w = pictures.width[column];
            int h = pictures.height[column];
            pictureBox = createControl(panel, "Static", "", kPictureStyle,
                                       {left + (260 - w) / 2, rowTop + (pictures.tallest - h) / 2, w, h},
                                       kPictureBoxBaseId + question);
        } else {
            Box hostAt = rec.mode == kModeVideo ? Box{left, rowTop, 260, 200} : Box{left, rowTop, 0, 0};
            HWND host = createControl(panel, "Static", "", kHostStyle, hostAt, kPictureBoxBaseId + question);
            // A row whose player cannot be made stays silent but keeps its answer boxes:
            // leaving them out would make every later save empty the progress file.
            createRowPlayer(host, question);
        }

        if (perQuestion == 2 && column == 0) {
            setGuiFont(createControl(panel, "Static", rec.answer1Label, kCaptionStyle, {4, line + 2, 95, 20},
                                     kAnswerCaptionId));
            setGuiFont(createControl(panel, "Static", rec.answer2Label, kCaptionStyle, {3, line + 22, 95, 20},
                                     kAnswerCaptionId));
        }
        createNumberLabel(panel, question, kNumberLabelId + question, {left - 28, line + 2, 27, 17});
        if (rec.answerMode > 1) createHintLine(question, left, line);
        createAnswerFields(question, left + boxOffset, line, boxWidth);

        if (picture) {
            if (!SendMessageA(pictureBox, STM_GETIMAGE, IMAGE_BITMAP, 0))
                SendMessageA(pictureBox, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures.take(column)));
        } else {
            createMediaButton(kPlayButtonBaseId + question, {left, line, 20, 20}, icons.play);
            createMediaButton(kStopButtonBaseId + question, {left, line + 20, 20, 19}, icons.stop);
        }
        finishColumn(column, line);
    }

    void createHintLine(int question, int left, int line) {
        const QuestionNode* node = questionAt(rec, question);
        bool wordCount = rec.answerMode == kAnswerModeWordCount;
        char text[kTextSize] = "";
        if (wordCount) formatWordCount(node ? node->answer1 : "", text, kTextSize);
        else if (node) copyText(text, kTextSize, node->hint);
        HWND hint = createControl(panel, "Static", text, kHintStyle, {left, line + 46, 260, wordCount ? 20 : 65},
                                  kHintLineBaseId + question);
        setGuiFont(hint);
        if (!wordCount) ShowWindow(hint, SW_HIDE);
    }

    void createAnswerFields(int question, int x, int line, int boxWidth) {
        createQuestionFields(rec, panel, progress, question, true, [=](int i, int perQuestion) {
            if (perQuestion == 1) return AnswerField{{x, line, boxWidth, 20}, {x, line + 19, boxWidth, 20}};
            int y = line + 19 * (i - 1);
            return AnswerField{{x, y, boxWidth - 59, 20},
                               {x + boxWidth - kTwoAnswerLabelWidth, y, kTwoAnswerLabelWidth, 20}};
        });
    }

    void createMediaButton(int id, Box at, HICON icon) {
        HWND button = createControl(panel, "Button", "", kMediaButtonStyle, at, id);
        SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    }

    void finishColumn(int column, int line) {
        bool hints = rec.answerMode > 1;
        if (column == 0) {
            rec.contentWidth = 890;
            rec.contentHeight = line + (hints ? 140 : 60);
        } else if (column == 2) {
            rowTop = line + (!hints ? 60 : rec.answerMode == kAnswerModeWordCount ? 80 : 140);
        }
    }
};

}  // namespace

void buildQuestionRows(QuizRecord& rec, HWND panel, ProgressFile& progress, const MediaIcons& icons) {
    int questions = questionCountOf(rec);
    focusRefused = false;
    if (rec.mode == kModeText) {
        int y = kFirstRowTop;
        if (answersPerQuestionOf(rec) == 2 && questions > 0) {
            const char* legends[2] = {rec.answer1Label, rec.answer2Label};
            for (int i = 0; i < 2; ++i)
                setGuiFont(createControl(panel, "Static", legends[i], kCaptionStyle | SS_CENTER,
                                         {610 + 86 * i, y, 84, kTextLegendHeight}, kAnswerCaptionId));
            y += kTextLegendHeight + kTextLegendGap;
        }
        for (int n = 1; n <= questions; ++n) {
            buildTextRow(rec, panel, progress, n, y);
            y += kTextRowPitch;
            rec.contentWidth = 880;
            rec.contentHeight = y;
        }
        return;
    }
    if (rec.mode < kModePicture || rec.mode > kModeVideo) return;
    if (rec.mode == kModePicture && questions > 0) {
        // Every row loads three pictures, the last row's missing columns included.
        int rows = (questions + 2) / 3;
        startPicturePrefetch(GetModuleHandleA(nullptr), kQuestionPictureBaseId + 1,
                             kQuestionPictureBaseId + 3 * rows);
    }
    GridBuilder grid{rec, panel, progress, icons, {}, kFirstRowTop};
    for (int n = 1; n <= questions; ++n) grid.buildQuestion(n);
    stopPicturePrefetch();
}

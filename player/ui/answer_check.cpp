#include "player/ui/answer_check.h"

#include "core/quiz/answer_box_numbers.h"
#include "core/ui/answer_flow.h"
#include "player/media/picture_loader.h"
#include "player/ui/header_panel.h"
#include "player/ui/panel_items.h"
#include "player/ui/row_layout.h"

namespace {

// Normalised answers are compared as the platform's locale-aware compare sees them.
bool platformTextsEqual(const char* a, const char* b) { return lstrcmpA(a, b) == 0; }

// The answer check's board: the controls of the question panel and of the header panel.
class PanelBoard final : public AnswerBoard {
public:
    PanelBoard(QuizRecord& rec, HWND panel) : rec_(rec), panel_(panel) {}

    void readTyped(int box, char (&text)[kTextSize]) override {
        readPanelItemText(panel_, kAnswerBoxBaseId + box, text, kTextSize);
    }
    void readWord(int box, char (&word)[kFeedbackWordLimit]) override {
        readPanelItemText(panel_, kFeedbackLabelBaseId + box, word, kFeedbackWordLimit);
    }
    void writeWord(int box, const char* word) override {
        HWND label = panelItem(panel_, kFeedbackLabelBaseId + box);
        if (label) SetWindowTextA(label, word);
    }

    void showHint(int question, bool shown) override {
        HWND hint = panelItem(panel_, kHintLineBaseId + question);
        if (hint) ShowWindow(hint, shown ? SW_SHOWNORMAL : SW_HIDE);
    }

    // The answer picture replaces what the box shows; without one the box keeps its picture.
    void showAnswerPicture(int question) override {
        HBITMAP picture = loadPictureResource(GetModuleHandleA(nullptr), kAnswerPictureBaseId + question, "IMG",
                                              kPictureBox, kPictureBox);
        if (!picture) return;
        HWND box = panelItem(panel_, kPictureBoxBaseId + question);
        // Without a picture box the bitmap would have no owner.
        if (!box) {
            DeleteObject(picture);
            return;
        }
        HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(
            SendMessageA(box, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
        if (previous && previous != picture) DeleteObject(previous);
    }

    bool hideFoundChecked() override {
        return SendDlgItemMessageA(rec_.headerPanel, kHideFoundId, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    void showScore(const char* score, const char* code) override {
        SetDlgItemTextA(rec_.headerPanel, kScoreLabelId, score);
        SetDlgItemTextA(rec_.headerPanel, kCodeBoxId, code);
    }

    void relayout() override { relayoutRows(rec_); }

private:
    QuizRecord& rec_;
    HWND panel_;
};

}  // namespace

void checkAnswer(QuizRecord& rec, HWND panel, int boxId) {
    PanelBoard board(rec, panel);
    checkAnswerOn(rec, board, boxId - kAnswerBoxBaseId, platformTextsEqual);
}

void updateScore(QuizRecord& rec, HWND panel) {
    PanelBoard board(rec, panel);
    updateScoreOn(rec, board);
}

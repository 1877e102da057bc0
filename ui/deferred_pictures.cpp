#include "ui/deferred_pictures.h"

#include "media/picture_loader.h"
#include "quiz/quiz_record.h"
#include "ui/answer_box_numbers.h"

namespace {

constexpr unsigned kQuestionPictureBaseId = 400;
constexpr unsigned kAnswerPictureBaseId = 10400;
constexpr int kPictureBox = 260;

// What the picture box of a question still has to show. An answer picture that cannot be
// loaded leaves the box to its question picture, as when it is loaded at once.
struct Pending {
    bool questionPicture;
    bool answerPicture;
};
Pending pending[kMaxQuestions + 1];
int firstPending = kMaxQuestions + 1;  // no pending question below this one

bool validQuestion(int question) { return question >= 1 && question <= kMaxQuestions; }

void markPending(int question) {
    if (question < firstPending) firstPending = question;
}

HBITMAP loadFitted(unsigned id) {
    return loadPictureResource(GetModuleHandleA(nullptr), id, "IMG", kPictureBox, kPictureBox);
}

// A picture whose decoded size is not the one its file declared (a damaged header) is fitted
// once more into the box laid out for it, so that it never spills over its cell.
HBITMAP fittedToBox(HBITMAP picture, HWND box) {
    RECT r;
    BITMAP info = {};
    if (!GetWindowRect(box, &r) || !GetObjectA(picture, sizeof info, &info)) return picture;
    int width = r.right - r.left, height = r.bottom - r.top;
    if (info.bmWidth == width && info.bmHeight == height) return picture;
    return fitBitmapToBox(picture, width, height);
}

void prepare(HWND panel, int question) {
    Pending wanted = pending[question];
    pending[question] = {};
    HWND box = GetDlgItem(panel, kPictureBoxBaseId + question);
    if (!box) return;
    HBITMAP picture = wanted.answerPicture ? loadFitted(kAnswerPictureBaseId + question) : nullptr;
    if (!picture && wanted.questionPicture) {
        picture = loadFitted(kQuestionPictureBaseId + question);
        if (picture) picture = fittedToBox(picture, box);
    }
    if (!picture) return;
    HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(SendMessageA(box, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (previous) DeleteObject(previous);
    SendMessageA(box, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
}

bool isPending(int question) { return pending[question].questionPicture || pending[question].answerPicture; }

// Whether the box, moved down by the shift, overlaps the panel's client area from top to bottom.
bool inView(HWND panel, HWND box, int shiftDown) {
    if (!IsWindowVisible(panel)) return false;
    RECT view, r;
    GetClientRect(panel, &view);
    GetWindowRect(box, &r);
    MapWindowPoints(HWND_DESKTOP, panel, reinterpret_cast<POINT*>(&r), 2);
    return r.bottom + shiftDown > view.top && r.top + shiftDown < view.bottom;
}

}  // namespace

void clearDeferredPictures() {
    for (Pending& p : pending) p = {};
    firstPending = kMaxQuestions + 1;
}

void deferQuestionPicture(int question) {
    if (!validQuestion(question)) return;
    pending[question].questionPicture = true;
    markPending(question);
}

void showOrDeferAnswerPicture(HWND panel, int question) {
    if (!validQuestion(question)) return;
    HWND box = GetDlgItem(panel, kPictureBoxBaseId + question);
    // Without a picture box a loaded bitmap would have no owner.
    if (!box) return;
    pending[question].answerPicture = true;
    markPending(question);
    if (inView(panel, box, 0)) prepare(panel, question);
}

void preparePicturesInView(HWND panel, int shiftDown) {
    for (int q = firstPending; q <= kMaxQuestions; ++q) {
        if (!isPending(q)) continue;
        HWND box = GetDlgItem(panel, kPictureBoxBaseId + q);
        if (!box || inView(panel, box, shiftDown)) prepare(panel, q);
    }
}

bool hasDeferredPictures() {
    while (firstPending <= kMaxQuestions && !isPending(firstPending)) ++firstPending;
    return firstPending <= kMaxQuestions;
}

bool prepareNextPicture(HWND panel) {
    if (!hasDeferredPictures()) return false;
    prepare(panel, firstPending);
    return true;
}

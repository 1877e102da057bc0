#include "player/ui/deferred_pictures.h"

#include "player/media/picture_loader.h"
#include "core/quiz/quiz_record.h"
#include "core/quiz/answer_box_numbers.h"
#include "player/ui/panel_items.h"

namespace {

// What the picture box of a question still has to show. An answer picture that cannot be
// loaded leaves the box to its question picture, as when it is loaded at once. The box is kept
// here: looking a control up by its id walks all of the panel's children.
struct Pending {
    HWND box;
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

void prepare(int question) {
    Pending wanted = pending[question];
    pending[question] = {};
    HWND box = wanted.box;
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

// The panel's client area in screen coordinates, from top to bottom; false while the panel is
// hidden (nothing is in view then).
bool viewOf(HWND panel, RECT& view) {
    if (!IsWindowVisible(panel) || !GetClientRect(panel, &view)) return false;
    MapWindowPoints(panel, HWND_DESKTOP, reinterpret_cast<POINT*>(&view), 2);
    return true;
}

// Whether the box, moved down by the shift, overlaps the view.
bool overlaps(HWND box, const RECT& view, int shiftDown) {
    RECT r;
    return GetWindowRect(box, &r) && r.bottom + shiftDown > view.top && r.top + shiftDown < view.bottom;
}

}  // namespace

void clearDeferredPictures() {
    for (Pending& p : pending) p = {};
    firstPending = kMaxQuestions + 1;
}

void deferQuestionPicture(HWND box, int question) {
    if (!validQuestion(question) || !box) return;
    pending[question].box = box;
    pending[question].questionPicture = true;
    markPending(question);
}

void showOrDeferAnswerPicture(HWND panel, int question) {
    if (!validQuestion(question)) return;
    HWND box = panelItem(panel, kPictureBoxBaseId + question);
    // Without a picture box a loaded bitmap would have no owner.
    if (!box) return;
    pending[question].box = box;
    pending[question].answerPicture = true;
    markPending(question);
    RECT view;
    if (viewOf(panel, view) && overlaps(box, view, 0)) prepare(question);
}

void preparePicturesInView(HWND panel, int shiftDown) {
    RECT view;
    if (!viewOf(panel, view)) return;
    for (int q = firstPending; q <= kMaxQuestions; ++q)
        if (isPending(q) && overlaps(pending[q].box, view, shiftDown)) prepare(q);
}

bool hasDeferredPictures() {
    while (firstPending <= kMaxQuestions && !isPending(firstPending)) ++firstPending;
    return firstPending <= kMaxQuestions;
}

bool prepareNextPicture() {
    if (!hasDeferredPictures()) return false;
    prepare(firstPending);
    return true;
}

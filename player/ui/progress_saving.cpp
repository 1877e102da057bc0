#include "player/ui/progress_saving.h"

#include "player/quiz/progress_file.h"

namespace {

constexpr char kCaption[] = "Tamzo";
constexpr char kNotSaved[] = "Vos r\xE9ponses n'ont pas pu \xEAtre enregistr\xE9" "es dans le fichier\r\n";
constexpr char kCloseAnyway[] = "\r\n\r\nFermer quand m\xEAme (les r\xE9ponses seront perdues) ?";

// The message naming the progress file with its full path, so that the player can find the
// folder or file that refuses the writing.
void describeFailure(char* text, int size, const char* tail) {
    char name[MAX_PATH];
    progressFileName(name, sizeof name);
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(name, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) lstrcpynA(full, name, sizeof full);
    lstrcpynA(text, kNotSaved, size);
    int used = lstrlenA(text);
    lstrcpynA(text + used, full, size - used);
    used = lstrlenA(text);
    lstrcpynA(text + used, ".", size - used);
    used = lstrlenA(text);
    lstrcpynA(text + used, tail, size - used);
}

}  // namespace

bool saveProgressOrWarn(QuizRecord& rec, HWND owner) {
    if (saveProgress(rec)) return true;
    char text[sizeof kNotSaved + 2 * MAX_PATH];
    describeFailure(text, sizeof text, "");
    // Owned by the main window: the player cannot close it or save again while it shows.
    MessageBoxA(owner, text, kCaption, MB_OK | MB_ICONWARNING);
    return false;
}

bool saveProgressBeforeClosing(QuizRecord& rec, HWND owner) {
    if (saveProgress(rec)) return true;
    char text[sizeof kNotSaved + sizeof kCloseAnyway + 2 * MAX_PATH];
    describeFailure(text, sizeof text, kCloseAnyway);
    return MessageBoxA(owner, text, kCaption, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDOK;
}

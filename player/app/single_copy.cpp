#include "player/app/single_copy.h"

#include "player/quiz/progress_file.h"

namespace {

// A named mapping of one window handle, named after the progress file's full path: it lives
// as long as the first copy (or any copy that opened it), so a stale handle can be read only
// while that copy runs; IsWindow guards the rest.
HANDLE claim = nullptr;
HWND* published = nullptr;

// "Local\TamzoProgress:" and the full path with its backslashes, which would name namespaces,
// made slashes; case folded, as Windows paths are.
void mappingName(char* name, int size) {
    char file[MAX_PATH];
    progressFileName(file, sizeof file);
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(file, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) lstrcpynA(full, file, sizeof full);
    CharLowerA(full);
    for (char* c = full; *c; ++c)
        if (*c == '\\') *c = '/';
    lstrcpynA(name, "Local\\TamzoProgress:", size);
    int used = lstrlenA(name);
    lstrcpynA(name + used, full, size - used);
}

}  // namespace

bool claimProgressFile() {
    char name[MAX_PATH + 32];
    mappingName(name, sizeof name);
    claim = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(HWND), name);
    // Without the mapping (no memory, a name refused) nothing is known: play on.
    if (!claim) return true;
    bool first = GetLastError() != ERROR_ALREADY_EXISTS;
    published = static_cast<HWND*>(MapViewOfFile(claim, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(HWND)));
    if (first || !published) return true;
    // The first copy may still be starting: its window appears within its start-up.
    for (int tries = 0; tries < 100 && !IsWindow(*published); ++tries) Sleep(50);
    HWND window = *published;
    if (!IsWindow(window)) return true;  // the other copy is gone or never showed: play
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return false;
}

void publishMainWindow(HWND window) {
    if (published) *published = window;
}

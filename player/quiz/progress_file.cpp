#include "player/quiz/progress_file.h"

#include "core/quiz/answer_box_numbers.h"

namespace {

constexpr char kFallbackName[] = "tamzo.txt";
constexpr char kTemporarySuffix[] = ".tmp";
// Paths may exceed MAX_PATH; only the last component is used, so read the whole of it.
constexpr DWORD kLongestModulePath = 32768;

// Writes one line per answer box to an open file; false as soon as a write fails.
bool writeBoxLines(HANDLE file, const QuizRecord& rec) {
    char line[kTextSize + 2];
    int boxes = answerBoxCount(rec);
    for (int k = 1; k <= boxes; ++k) {
        line[0] = '\0';
        int length = static_cast<int>(GetDlgItemTextA(rec.questionPanel, kAnswerBoxBaseId + k, line, kTextSize));
        if (length < 0 || length > kTextSize - 1) length = 0;
        line[length] = '\r';
        line[length + 1] = '\n';
        DWORD written = 0;
        DWORD wanted = static_cast<DWORD>(length + 2);
        if (!WriteFile(file, line, wanted, &written, nullptr) || written != wanted) return false;
    }
    return FlushFileBuffers(file) != 0;
}

}  // namespace

void progressFileName(char* name, size_t size) {
    static char path[kLongestModulePath];
    DWORD length = GetModuleFileNameA(nullptr, path, kLongestModulePath);
    bool whole = length > 0 && length < kLongestModulePath;
    if (!whole || !buildProgressFileName(path, name, size)) lstrcpynA(name, kFallbackName, static_cast<int>(size));
}

bool saveProgress(QuizRecord& rec) {
    // Without the panel every line would be empty: keep what was saved before.
    if (!rec.questionPanel) return true;
    char name[kTextSize];
    progressFileName(name, sizeof name);
    char temporary[kTextSize + sizeof kTemporarySuffix];
    lstrcpyA(temporary, name);
    lstrcatA(temporary, kTemporarySuffix);

    // A read-only progress file is not replaced: Windows refuses to, and Wine would rename the
    // new file over it.
    DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = writeBoxLines(file, rec);
    CloseHandle(file);
    if (written && MoveFileExA(temporary, name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DeleteFileA(temporary);
    return false;
}

void openProgress(ProgressFile& progress) {
    progress = ProgressFile();
    char name[kTextSize];
    progressFileName(name, sizeof name);
    progress.file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (progress.file == INVALID_HANDLE_VALUE) return;
    DWORD high = 0;
    DWORD size = GetFileSize(progress.file, &high);
    // An empty file cannot be mapped; a file of 4 GB or more is no progress file.
    if (size != INVALID_FILE_SIZE && size > 0 && high == 0)
        progress.mapping = CreateFileMappingA(progress.file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (progress.mapping)
        progress.view = static_cast<const unsigned char*>(MapViewOfFile(progress.mapping, FILE_MAP_READ, 0, 0, 0));
    if (!progress.view) {
        closeProgress(progress);
        return;
    }
    progress.reader.data = progress.view;
    progress.reader.size = size;
}

void closeProgress(ProgressFile& progress) {
    if (progress.view) UnmapViewOfFile(progress.view);
    if (progress.mapping) CloseHandle(progress.mapping);
    if (progress.file != INVALID_HANDLE_VALUE) CloseHandle(progress.file);
    progress = ProgressFile();
}

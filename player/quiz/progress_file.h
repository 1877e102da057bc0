#pragma once
// The progress file: the texts of the answer boxes, one CR LF line per box, in the current
// directory under the executable's name with the extension "txt".
#include <windows.h>

#include "core/quiz/progress_lines.h"
#include "core/quiz/quiz_record.h"

// Writes the texts of every answer box of the question panel to the progress file. The new
// content goes to a temporary file beside it that then replaces the old file in one step,
// so a failed or interrupted save leaves the previous progress as it was. False when the
// answers could not be written (a read-only folder or file, a full disk); true also when
// there is no panel to save from (nothing was lost then).
bool saveProgress(QuizRecord& rec);

// The file being read while the question panel builds its rows.
struct ProgressFile {
    HANDLE file = INVALID_HANDLE_VALUE;
    HANDLE mapping = nullptr;
    const unsigned char* view = nullptr;
    ProgressReader reader;
};

// Maps the whole file read-only; a missing, empty or unmappable file gives no data.
void openProgress(ProgressFile& progress);
// Unmaps the file and closes both handles; the reader then has no data.
void closeProgress(ProgressFile& progress);

// The progress file name (see buildProgressFileName); "tamzo.txt" when the executable's
// path cannot be read in full.
void progressFileName(char* name, size_t size);

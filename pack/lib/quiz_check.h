#pragma once
// Validation of a quiz against the limits of the package format.
#include "pack/lib/diagnostics.h"
#include "pack/lib/quiz_model.h"

// Checks the authors' model (UTF-8 texts) and returns it with every text converted to
// Windows-1252; the result is usable only when no error was reported. Media files are
// checked by checkMediaFiles.
QuizModel validateQuiz(const QuizModel& source, Diagnostics& diags);

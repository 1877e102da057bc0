#pragma once
// Saving the progress file where the player asked for it (F2, "Sauver", closing the window),
// saying so when the answers could not be written.
#include <windows.h>

#include "core/quiz/quiz_record.h"

// Saves; when that fails, tells the player which file could not be written. False then.
bool saveProgressOrWarn(QuizRecord& rec, HWND owner);

// Saves before the window closes; when that fails, asks whether to close all the same
// (losing the answers) or to keep playing. True when the window may close.
bool saveProgressBeforeClosing(QuizRecord& rec, HWND owner);

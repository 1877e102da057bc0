#pragma once
// What unpack does with a packed quiz that the player reads but build would refuse: more
// questions or codes than build takes, texts longer than their field, bytes Windows-1252 has
// no character for, control characters. Each is mended with a warning naming the question and
// the field, so that the description unpack writes builds again; what cannot be mended (a kind
// or an answer mode the player does not know, an empty answer) is refused with its reason.
#include <string>
#include <vector>

#include "pack/lib/diagnostics.h"
#include "pack/lib/quiz_model.h"

// Mends the quiz read from a package (texts in Windows-1252), warning into diags for each
// field changed; false, with errors in diags, if the result would still not build.
bool mendForBuild(QuizModel& quiz, Diagnostics& diags);

// Converts every text of the quiz from Windows-1252 to UTF-8.
void convertTextsToUtf8(QuizModel& quiz);

#pragma once
// Helpers of the validation tests: read and check a TOML text as tamzo-pack does.
#include <string>

#include "pack/lib/diagnostics.h"
#include "pack/lib/quiz_check.h"
#include "pack/lib/quiz_media.h"
#include "pack/lib/quiz_toml.h"

inline std::string oneQuestion(const std::string& body = "reponse = \"Paris\"\n") {
    return "[[question]]\nenonce = \"Capitale ?\"\n" + body;
}

inline std::string questions(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += oneQuestion();
    return out;
}

inline Diagnostics checkToml(const std::string& text, const std::string& baseDir = ".") {
    Diagnostics diags("quiz.toml");
    QuizModel model;
    if (readQuizToml(text, model, diags)) {
        validateQuiz(model, diags);
        checkMediaFiles(model, baseDir, diags);
    }
    return diags;
}

// The first diagnostic of the kind wanted whose message holds the text; null if none.
inline const Diagnostic* findDiagnostic(const Diagnostics& diags, bool isError, const std::string& text) {
    for (const Diagnostic& d : diags.items())
        if (d.isError == isError && d.message.find(text) != std::string::npos) return &d;
    return nullptr;
}

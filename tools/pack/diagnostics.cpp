/*
 * Collects diagnostics for one file, tells whether any of them is an error, and prints each one as
 * a line such as "quiz.toml: question 3, answers: erreur: message".
 */
#include "tools/pack/diagnostics.h"

bool Diagnostics::hasErrors() const {
    for (const Diagnostic& d : items_)
        if (d.isError) return true;
    return false;
}

std::string Diagnostics::format(const Diagnostic& d) const {
    std::string where = file_;
    if (d.question > 0) where += ": question " + std::to_string(d.question);
    if (!d.field.empty()) where += (d.question > 0 ? ", " : ": ") + d.field;
    return where + ": " + (d.isError ? "erreur: " : "attention: ") + d.message;
}

void Diagnostics::print(std::ostream& out) const {
    for (const Diagnostic& d : items_) out << format(d) << '\n';
}

#include "pack/lib/diagnostics.h"

#include "pack/lib/cp1252.h"

bool Diagnostics::hasErrors() const {
    for (const Diagnostic& d : items_)
        if (d.isError) return true;
    return false;
}

// Keys, values and paths come from the quiz file as written: they are shown escaped.
std::string Diagnostics::format(const Diagnostic& d) const {
    std::string where = printableText(file_);
    if (d.question > 0) where += ": question " + std::to_string(d.question);
    if (!d.field.empty()) where += (d.question > 0 ? ", " : ": ") + printableText(d.field);
    return where + ": " + (d.isError ? "erreur: " : "attention: ") + printableText(d.message);
}

void Diagnostics::print(std::ostream& out) const {
    for (const Diagnostic& d : items_) out << format(d) << '\n';
}

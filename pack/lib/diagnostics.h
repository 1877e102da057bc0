#pragma once
// Errors and warnings about a quiz, each naming the file, the question and the field.
#include <ostream>
#include <string>
#include <vector>

struct Diagnostic {
    bool isError = false;
    int question = 0;   // 1-based; 0 for the quiz as a whole
    std::string field;  // the TOML key; empty when none applies
    std::string message;
};

class Diagnostics {
public:
    explicit Diagnostics(std::string file) : file_(std::move(file)) {}

    void error(int question, const std::string& field, const std::string& message) {
        items_.push_back({true, question, field, message});
    }
    void warning(int question, const std::string& field, const std::string& message) {
        items_.push_back({false, question, field, message});
    }
    bool hasErrors() const;
    const std::vector<Diagnostic>& items() const { return items_; }
    const std::string& file() const { return file_; }

    // "quiz.toml: question 3, reponses: erreur: ..." one line per item.
    std::string format(const Diagnostic& d) const;
    void print(std::ostream& out) const;

private:
    std::string file_;
    std::vector<Diagnostic> items_;
};

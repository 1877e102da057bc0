/*
 * Builds the three expanded blocks of a quiz package from a QuizModel, compresses them and, when
 * asked, scrambles the two PATCH blocks; it also reads those blocks back into a model. The writers
 * questionBlockText, codeBlockText and linkBlockText walk the same field order as the readers
 * readQuestionBlock, readCodeBlock and readLinkBlock, so a change on one side must be made on the
 * other. Reading goes through expand and a bounds-checked FieldReader. readQuestionBlock finds out
 * whether the stored blocks were scrambled, and readCodeBlock must be given that answer, so the
 * question block has to be read first.
 */
#include "pack/lib/package_blocks.h"

#include <cstring>

#include "core/quiz/expand_block.h"
#include "core/quiz/package_parse.h"
#include "pack/lib/lzw_compress.h"

namespace {

// Each text is followed by '|'. FieldReader ends a field at the first '|' or zero byte, so a text
// that holds either reads back as a shorter field.
void addField(std::string& block, const std::string& text) {
    block += text;
    block += '|';
}

// Expands one stored block; false when the stream is not a complete one.
bool expand(const std::vector<uint8_t>& stored, std::string& out) {
    // Inputs longer than kExpandMaxInputLength are refused before expandBlock is called. On
    // success the text is every expanded byte except the last two. An output shorter than two
    // bytes counts as a failure, and the buffer is released whatever the result.
    if (stored.size() > kExpandMaxInputLength) return false;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    int32_t result = expandBlock(stored.data(), static_cast<uint32_t>(stored.size()), &data, &length);
    if (result == kExpandOk && length >= 2) out.assign(reinterpret_cast<const char*>(data), length - 2);
    freeExpandedBlock(data);
    return result == kExpandOk && length >= 2;
}

// Fields are ended by '|' or a zero byte; reading past the end of the block is a failure,
// not a read beyond it.
class FieldReader {
public:
    // Holds a reference, not a copy, so the string must outlive the reader, as the local block
    // does in each read function.
    explicit FieldReader(const std::string& block) : block_(block) {}

    // Gives the text up to the next '|' or zero byte and steps past that terminator. With no
    // terminator left it gives an empty text, marks the read incomplete and leaves the position at
    // the end, so every later field or byte also fails.
    std::string field() {
        size_t end = pos_;
        while (end < block_.size() && block_[end] != '|' && block_[end] != '\0') ++end;
        if (end == block_.size()) {
            complete_ = false;
            pos_ = end;
            return {};
        }
        std::string text = block_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return text;
    }
    // Reads a raw byte, not a field, so a '|' or zero here is just a value. Past the end it gives
    // 0 and marks the read incomplete.
    uint8_t byte() {
        if (pos_ >= block_.size()) {
            complete_ = false;
            return 0;
        }
        return static_cast<uint8_t>(block_[pos_++]);
    }
    bool complete() const { return complete_; }

private:
    const std::string& block_;
    size_t pos_ = 0;
    bool complete_ = true;
};

// The expanded size is checked before compressing and the compressed size after. For example, a
// 130000-byte block is refused before lzwCompress runs, and the message names the block and both
// numbers.
bool checkedCompress(const std::string& block, const char* name, std::vector<uint8_t>& out, std::string& problem) {
    if (block.size() > kMaxExpandedBlock) {
        problem = std::string(name) + ": " + std::to_string(block.size()) + " octets une fois developpe, " +
                  std::to_string(kMaxExpandedBlock) + " au plus: raccourcir les textes";
        return false;
    }
    out = lzwCompress(block);
    if (out.size() > kMaxCompressedBlock) {
        problem = std::string(name) + ": " + std::to_string(out.size()) + " octets compresses, " +
                  std::to_string(kMaxCompressedBlock) + " au plus";
        return false;
    }
    return true;
}

}  // namespace

// Layout: an unused zero byte; mode + 1, the question count and the answers per question, one byte
// each; five header texts; then for each question its first answer, its second when there are two,
// and its prompt; then the answer-mode byte; hints (and second texts) when that mode carries them;
// and three colour bytes. For example, mode 0 is stored as 1.
std::string questionBlockText(const QuizModel& quiz) {
    int answers = quiz.answersPerQuestion();
    std::string block;
    block += '\0';  // not read by the player
    block += static_cast<char>(quiz.mode + 1);
    block += static_cast<char>(quiz.questions.size());
    block += static_cast<char>(answers);
    for (const std::string* text : {&quiz.title, &quiz.author, &quiz.explanations, &quiz.answer1Label, &quiz.answer2Label})
        addField(block, *text);
    for (const QuizQuestion& q : quiz.questions) {
        // A question with fewer answers than the quiz asks for gets empty fields, so every
        // question takes the same number of fields.
        addField(block, q.answers.size() > 0 ? q.answers[0] : std::string());
        if (answers == 2) addField(block, q.answers.size() > 1 ? q.answers[1] : std::string());
        addField(block, q.prompt);
    }
    block += static_cast<char>(quiz.answerMode);
    if (answerModeCarriesHint(quiz.answerMode)) {
        for (const QuizQuestion& q : quiz.questions) {
            addField(block, q.hint);
            if (answerModeCarriesSecondText(quiz.answerMode)) addField(block, q.secondText);
        }
    }
    block += static_cast<char>(quiz.backRed);
    block += static_cast<char>(quiz.backGreen);
    block += static_cast<char>(quiz.backBlue);
    return block;
}

// One line per question, each ended by CR LF; questions past the end of codes get empty lines. For
// example, three questions with codes {"A", "B"} give "A\r\nB\r\n\r\n".
std::string codeBlockText(const QuizModel& quiz) {
    std::string block;
    for (size_t n = 0; n < quiz.questions.size(); ++n) {
        if (n < quiz.codes.size()) block += quiz.codes[n];
        block += "\r\n";
    }
    return block;
}

std::string linkBlockText(const QuizModel& quiz) {
    std::string block(2, '\0');  // not read by the player
    addField(block, quiz.linkText);
    addField(block, quiz.footerText);
    return block;
}

void scrambleBlock(std::vector<uint8_t>& block) { scrambleBlock(block.data(), block.size()); }

// The link block is compressed but not checked against the PATCH limits and never scrambled. It
// must fit the fixed link array, whose unused tail is zeroed. Scrambling is applied only after
// every size check has passed.
bool compressPackage(const QuizModel& quiz, bool scramble, CompressedPackage& out, std::string& problem) {
    if (!checkedCompress(questionBlockText(quiz), "bloc des questions", out.questions, problem) ||
        !checkedCompress(codeBlockText(quiz), "bloc des codes", out.codes, problem))
        return false;
    std::vector<uint8_t> link = lzwCompress(linkBlockText(quiz));
    if (link.size() > kPackLinkBlockBytes) {
        problem = "lien et pied_de_page: " + std::to_string(link.size()) + " octets une fois compresses, " +
                  std::to_string(kPackLinkBlockBytes) + " au plus: raccourcir l'un ou l'autre";
        return false;
    }
    out.link.fill(0);
    std::memcpy(out.link.data(), link.data(), link.size());
    if (scramble) {
        scrambleBlock(out.questions);
        scrambleBlock(out.codes);
    }
    return true;
}

bool readQuestionBlock(const std::vector<uint8_t>& stored, QuizModel& quiz, bool& scrambled, std::string& problem) {
    std::string block;
    scrambled = false;
    // A stream that does not expand as stored is retried after passing through scrambleBlock, the
    // same call compressPackage scrambles with. scrambled then tells readCodeBlock to treat PATCH
    // 105 the same way.
    if (!expand(stored, block)) {
        std::vector<uint8_t> plain = stored;
        scrambleBlock(plain);
        scrambled = true;
        if (!expand(plain, block)) {
            problem = "PATCH 104 ne se developpe ni tel quel ni desembrouille";
            return false;
        }
    }
    FieldReader in(block);
    // Skips the unused leading byte; the reads below follow questionBlockText's order exactly.
    in.byte();
    quiz.mode = in.byte() - 1;
    int count = in.byte();
    int answers = in.byte();
    for (std::string* text : {&quiz.title, &quiz.author, &quiz.explanations, &quiz.answer1Label, &quiz.answer2Label})
        *text = in.field();
    // When the header has already run out, no questions are made; otherwise the count byte sets
    // how many, so 3 gives three questions.
    quiz.questions.assign(in.complete() ? count : 0, QuizQuestion());
    for (QuizQuestion& q : quiz.questions) {
        q.answers.push_back(in.field());
        if (answers == 2) q.answers.push_back(in.field());
        q.prompt = in.field();
    }
    quiz.answerMode = in.byte();
    if (answerModeCarriesHint(quiz.answerMode)) {
        for (QuizQuestion& q : quiz.questions) {
            q.hint = in.field();
            if (answerModeCarriesSecondText(quiz.answerMode)) q.secondText = in.field();
        }
    }
    quiz.backRed = in.byte();
    quiz.backGreen = in.byte();
    quiz.backBlue = in.byte();
    if (!in.complete()) problem = "PATCH 104 se termine avant son dernier champ";
    return in.complete();
}

bool readCodeBlock(const std::vector<uint8_t>& stored, bool scrambled, QuizModel& quiz, std::string& problem) {
    std::vector<uint8_t> plain = stored;
    if (scrambled) scrambleBlock(plain);
    std::string block;
    if (!expand(plain, block)) {
        problem = "PATCH 105 ne se developpe pas";
        return false;
    }
    quiz.codes.clear();
    size_t pos = 0;
    // Stops at the question count or at the end of the block, whichever comes first, so codes can
    // end up shorter than questions. Each code runs to the next CR, and the step of two skips CR
    // LF. For example, "A\r\nB\r\n\r\n" with three questions gives "A", "B" and "".
    for (size_t n = 0; n < quiz.questions.size() && pos < block.size(); ++n) {
        size_t end = block.find('\r', pos);
        if (end == std::string::npos) end = block.size();
        quiz.codes.push_back(block.substr(pos, end - pos));
        pos = end + 2;
    }
    return true;
}

bool readLinkBlock(const uint8_t* stored, size_t size, QuizModel& quiz, std::string& problem) {
    std::string block;
    if (!expand(std::vector<uint8_t>(stored, stored + size), block)) {
        problem = "le bloc du lien (.tzlink) ne se developpe pas";
        return false;
    }
    FieldReader in(block);
    // Skips the two unused leading bytes that linkBlockText writes.
    in.byte();
    in.byte();
    quiz.linkText = in.field();
    quiz.footerText = in.field();
    if (!in.complete()) problem = "le bloc du lien se termine avant son dernier champ";
    return in.complete();
}

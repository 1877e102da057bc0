/*
 * Reads expanded package blocks into a QuizRecord: the link block's two fields, the question
 * block's header bytes, '|'-ended texts, questions, hints and background colour, and the code
 * block's CR LF lines. BlockReader keeps every read inside the block, giving 0 or empty fields
 * past its end. The question block must be read in its stored order, since answersPerQuestion and
 * answerMode decide which fields follow. scrambleBlock XORs in place, so applying it twice
 * restores a block.
 */
#include "core/quiz/package_parse.h"

#include <algorithm>
#include <cstring>

const char kPackageKey[] = "Yyrikwi fzy llsvvnjpr";

namespace {

constexpr uint8_t kFieldEnd = '|';
constexpr uint8_t kCarriageReturn = 13;

// Reads fields and bytes of one expanded block without ever passing its end.
class BlockReader {
public:
    BlockReader(const uint8_t* data, size_t size, size_t start)
        : data_(data), size_(data ? size : 0), pos_(std::min(start, size_)) {}

    // Past the end it returns 0 without moving, so a short block yields zero for every remaining
    // byte.
    uint8_t readByte() { return pos_ < size_ ? data_[pos_++] : 0; }

    // Copies the field into dest (cut to size - 1 bytes, always terminated) and moves past
    // the field and its terminator.
    void readField(char* dest, size_t size) {
        size_t start = pos_;
        while (pos_ < size_ && data_[pos_] != kFieldEnd && data_[pos_] != 0) ++pos_;
        // Only size - 1 bytes are kept: the field "abcdef" read into 4 bytes stores "abc", yet the
        // whole field is still passed.
        size_t length = std::min(pos_ - start, size - 1);
        if (length > 0) std::memcpy(dest, data_ + start, length);
        dest[length] = '\0';
        // Steps over the '|' or zero byte that ended the field; at the block's end there is
        // nothing to step over.
        if (pos_ < size_) ++pos_;
    }

    void skipField() {
        // One byte leaves room only for the terminator, so the field is consumed without storing
        // any of it.
        char ignored[1];
        readField(ignored, sizeof ignored);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_;
};

// Modes 3 and 6 store two hint fields per question, of which readHints keeps the first; modes 1, 2
// and 4 store one; other modes store none.
bool hasTwoHintFields(int32_t answerMode) { return answerMode == 3 || answerMode == 6; }

bool hasOneHintField(int32_t answerMode) { return answerMode == 1 || answerMode == 2 || answerMode == 4; }

void readQuestions(BlockReader& reader, int storedCount, QuizRecord& rec) {
    char answer1[kTextSize], answer2[kTextSize], prompt[kTextSize];
    // Loops over every stored question, not just the kept ones, so the fields past kMaxQuestions
    // are consumed and the next byte read is the answer mode.
    for (int q = 1; q <= storedCount; ++q) {
        reader.readField(answer1, sizeof answer1);
        answer2[0] = '\0';
        if (rec.answersPerQuestion == 2) reader.readField(answer2, sizeof answer2);
        reader.readField(prompt, sizeof prompt);
        if (q <= rec.questionCount) appendQuestion(rec, answer1, answer2, prompt);
    }
}

void readHints(BlockReader& reader, int storedCount, QuizRecord& rec) {
    bool two = hasTwoHintFields(rec.answerMode);
    if (!two && !hasOneHintField(rec.answerMode)) return;
    for (int q = 1; q <= storedCount; ++q) {
        // Hints of questions beyond the kept count are skipped so the reader stays aligned with
        // the block.
        QuestionNode* node = q <= rec.questionCount ? questionAt(rec, q) : nullptr;
        if (node) {
            reader.readField(node->hint, sizeof node->hint);
        } else {
            reader.skipField();
        }
        if (two) reader.skipField();
    }
}

}  // namespace

void parseLinkBlock(const uint8_t* data, size_t size, QuizRecord& rec) {
    // Starting at 2 passes the two unread bytes that open the expanded link block.
    BlockReader reader(data, size, 2);
    reader.readField(rec.linkText, sizeof rec.linkText);
    reader.readField(rec.footerText, sizeof rec.footerText);
}

void parseQuestionBlock(const uint8_t* data, size_t size, QuizRecord& rec) {
    BlockReader reader(data, size, 1);
    // The stored byte is one above the mode, so byte 2 gives mode 1.
    rec.mode = reader.readByte() - 1;
    int storedCount = reader.readByte();
    // The kept count is capped, while storedCount still sets how many question and hint fields are
    // read.
    rec.questionCount = std::min(storedCount, kMaxQuestions);
    // Any byte other than 2 means one answer per question.
    rec.answersPerQuestion = reader.readByte() == 2 ? 2 : 1;
    reader.readField(rec.title, sizeof rec.title);
    reader.readField(rec.author, sizeof rec.author);
    reader.readField(rec.explanations, sizeof rec.explanations);
    reader.readField(rec.answer1Label, sizeof rec.answer1Label);
    reader.readField(rec.answer2Label, sizeof rec.answer2Label);
    readQuestions(reader, storedCount, rec);
    rec.answerMode = reader.readByte();
    readHints(reader, storedCount, rec);
    rec.backRed = reader.readByte();
    rec.backGreen = reader.readByte();
    rec.backBlue = reader.readByte();
}

void parseCodeBlock(const uint8_t* data, size_t size, QuizRecord& rec) {
    // A null block is read as empty, so every code becomes an empty string.
    if (!data) size = 0;
    size_t pos = 0;
    for (int n = 0; n < rec.questionCount && n < kMaxQuestions; ++n) {
        size_t start = std::min(pos, size);
        size_t end = start;
        while (end < size && data[end] != kCarriageReturn) ++end;
        size_t length = std::min<size_t>(end - start, kTextSize - 1);
        if (length > 0) std::memcpy(rec.codes[n], data + start, length);
        rec.codes[n][length] = '\0';
        // Assumes a LF after each CR; pos may pass size, and the clamp at the loop's start then
        // gives empty codes: for "AB\r\nC", code 2 starts at min(7, 5) = 5 and is empty.
        pos = end + 2;  // past CR LF
    }
}

void scrambleBlock(uint8_t* data, size_t size) {
    const size_t keyLength = std::strlen(kPackageKey);
    // Byte 0 is left unchanged; byte i is XORed with key character (i - 1) modulo the key length.
    for (size_t i = 1; i < size; ++i) data[i] ^= static_cast<uint8_t>(kPackageKey[(i - 1) % keyLength]);
}

void fillFallbackQuiz(QuizRecord& rec) {
    copyText(rec.title, kTextSize, "Nom du tamzo");
    copyText(rec.author, kTextSize, "Createur tamzo");
    copyText(rec.explanations, kTextSize, "Explications du tamzo");
    copyText(rec.answer1Label, kTextSize, "TEST");
    copyText(rec.answer2Label, kTextSize, "TEST");
    rec.questionCount = 7;
    rec.answerMode = 3;
    rec.mode = 1;
    rec.answersPerQuestion = 2;
    rec.backRed = 51;
    rec.backGreen = 102;
    rec.backBlue = 255;
    appendQuestion(rec, "TEST", "TEST", "emplacement");
    appendQuestion(rec, "TEST", "TEST", "emplacement");
}

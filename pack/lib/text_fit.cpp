#include "pack/lib/text_fit.h"

namespace {

struct FontWidths {
    int lineHeight;
    unsigned char advance[0x100 - 0x20];
};

const FontWidths kFonts[] = {
#include "pack/lib/font_widths.inc"
};

// Sizes of the player's window as it opens (800 x 600 on Windows 10): the header panel's
// client is 771 pixels wide, which sets the title and explanations widths.
// The labels of the author's texts show a "&" as written (no mnemonics).
constexpr int kHeaderWidth = 771;
constexpr TextBox kTitle = {PlayerFont::title, kHeaderWidth - 350, 1, false};
constexpr TextBox kExplanations = {PlayerFont::gui, kHeaderWidth - 324, 2, false};
constexpr TextBox kAuthor = {PlayerFont::gui, 105, 1, false};
constexpr TextBox kLink = {PlayerFont::link, 115, 1, false};
// The footer label is 150 wide but starts 145 pixels from the window's right edge: its last
// five pixels are under the edge.
constexpr TextBox kFooter = {PlayerFont::gui, 145, 1, false};
constexpr TextBox kCodeBox = {PlayerFont::gui, 53 - TAMZO_CODE_BOX_MARGINS, 1, false};
// The grid's captions start at x 4 (the second at 3) and are 95 wide, but the first column's
// number label stands at x 78 (106 - 28) over the rest of them.
constexpr TextBox kCaption = {PlayerFont::gui, 78 - 4, 1, false};
// A two-answer text quiz shows the legends centred over its two 84-pixel boxes.
constexpr TextBox kTextLegend = {PlayerFont::gui, 84, 1, false};
// Framed labels lose a pixel to their border on each side; the question text is one centred
// line, so a long one loses both ends.
constexpr TextBox kPrompt = {PlayerFont::panel, 550 - 2, 1, false};
// 65 pixels high: five lines of the GUI font.
constexpr TextBox kHint = {PlayerFont::gui, 260, 5, false};

const FontWidths& widthsOf(PlayerFont font) { return kFonts[static_cast<int>(font)]; }

int advanceOf(const FontWidths& widths, unsigned char c) { return c < 0x20 ? 0 : widths.advance[c - 0x20]; }

// The characters a label draws: the mnemonic marks taken out.
std::string drawnText(std::string_view text, bool mnemonics) {
    if (!mnemonics) return std::string(text);
    std::string drawn;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        drawn += text[i];
    }
    return drawn;
}

int drawnWidth(const FontWidths& widths, std::string_view drawn) {
    int width = 0;
    for (unsigned char c : drawn) width += advanceOf(widths, c);
    return width;
}

// Lays out one paragraph (no line breaks inside) greedily, word by word.
void layoutParagraph(const TextBox& box, const FontWidths& widths, std::string_view paragraph, TextLayout& out) {
    int lineWidth = 0;
    bool lineHasWord = false;
    size_t i = 0;
    ++out.lines;
    while (i < paragraph.size()) {
        size_t spaceEnd = paragraph.find_first_not_of(' ', i);
        if (spaceEnd == std::string_view::npos) break;
        size_t wordEnd = paragraph.find(' ', spaceEnd);
        if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
        int spaces = drawnWidth(widths, paragraph.substr(i, spaceEnd - i));
        int word = drawnWidth(widths, paragraph.substr(spaceEnd, wordEnd - spaceEnd));
        if (word > box.width) {
            out.wordTooWide = true;
            if (word > out.widest) out.widest = word;
        }
        if (lineHasWord && lineWidth + spaces + word > box.width) {
            ++out.lines;
            lineWidth = word;
        } else {
            lineWidth += (lineHasWord ? spaces : 0) + word;
        }
        lineHasWord = true;
        if (lineWidth > out.widest) out.widest = lineWidth;
        i = wordEnd;
    }
}

class FitChecker {
public:
    explicit FitChecker(Diagnostics& diags) : diags_(diags) {}

    void check(int question, const std::string& field, const TextBox& box, const std::string& text) {
        if (text.empty()) return;
        TextLayout layout = layoutText(box, text);
        if (box.lines == 1 && layout.lines <= 1 && layout.widest <= box.width) return;
        if (box.lines > 1 && layout.lines <= box.lines && !layout.wordTooWide) return;
        std::string message = "coupe a l'ecran: ";
        if (box.lines == 1 || layout.wordTooWide)
            message += std::to_string(layout.widest) + " pixels de texte pour " + std::to_string(box.width) +
                       " visibles";
        else
            message += std::to_string(layout.lines) + " lignes pour " + std::to_string(box.lines) +
                       " visibles de " + std::to_string(box.width) + " pixels";
        diags_.warning(question, field, message);
    }

private:
    Diagnostics& diags_;
};

}  // namespace

int textWidth(PlayerFont font, std::string_view cp1252) { return drawnWidth(widthsOf(font), drawnText(cp1252, true)); }

int lineHeight(PlayerFont font) { return widthsOf(font).lineHeight; }

TextLayout layoutText(const TextBox& box, std::string_view cp1252) {
    const FontWidths& widths = widthsOf(box.font);
    std::string drawn = drawnText(cp1252, box.mnemonics);
    TextLayout out;
    // A one-line box shows the text as one line whatever it holds; labels that wrap also
    // start a new line at each line break.
    if (box.lines == 1) {
        out.lines = 1;
        out.widest = drawnWidth(widths, drawn);
        return out;
    }
    size_t start = 0;
    for (;;) {
        size_t end = drawn.find('\n', start);
        std::string_view paragraph(drawn.data() + start, (end == std::string::npos ? drawn.size() : end) - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        layoutParagraph(box, widths, paragraph, out);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

void warnAboutTextFit(const QuizModel& quiz, Diagnostics& diags) {
    FitChecker fit(diags);
    fit.check(0, "titre", kTitle, quiz.title);
    fit.check(0, "explications", kExplanations, quiz.explanations);
    fit.check(0, "auteur", kAuthor, quiz.author);
    fit.check(0, "lien", kLink, quiz.linkText);
    fit.check(0, "pied_de_page", kFooter, quiz.footerText);
    for (size_t n = 0; n < quiz.codes.size(); ++n)
        fit.check(0, "codes[" + std::to_string(n + 1) + "]", kCodeBox, quiz.codes[n]);
    bool grid = quiz.mode != 0;
    if (quiz.answersPerQuestion() == 2) {
        const TextBox& legend = grid ? kCaption : kTextLegend;
        fit.check(0, "legende_reponse1", legend, quiz.answer1Label);
        fit.check(0, "legende_reponse2", legend, quiz.answer2Label);
    }
    for (size_t i = 0; i < quiz.questions.size(); ++i) {
        int q = static_cast<int>(i) + 1;
        const QuizQuestion& question = quiz.questions[i];
        // Only a text quiz shows the question text; only a grid shows hint lines.
        if (!grid) fit.check(q, "enonce", kPrompt, question.prompt);
        if (grid && answerModeShowsHint(quiz.answerMode)) fit.check(q, "indice", kHint, question.hint);
    }
}

// Construction and destruction of the quiz record with its GDI objects.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/quiz/quiz_record.h"

namespace {

COLORREF brushColour(HBRUSH brush) {
    LOGBRUSH lb = {};
    GetObjectA(brush, sizeof lb, &lb);
    return lb.lbColor;
}

// Reads every object that constructQuizRecord created back from GDI. It checks the two fonts'
// height, weight, style and face, and each brush's colour, and that the panel font stays null
// while the count is 2 with no question at index 1.
TEST(QuizRecordGdi, ConstructionMakesTheFontsAndBrushes) {
    QuizRecord* rec = new QuizRecord();
    constructQuizRecord(*rec);

    LOGFONTA score = {}, title = {};
    ASSERT_EQ(GetObjectType(rec->scoreFont), static_cast<DWORD>(OBJ_FONT));
    GetObjectA(rec->scoreFont, sizeof score, &score);
    EXPECT_EQ(score.lfHeight, 25);
    EXPECT_EQ(score.lfWeight, 400);
    EXPECT_STREQ(score.lfFaceName, "Arial");
    GetObjectA(rec->titleFont, sizeof title, &title);
    // A negative lfHeight asks GDI for a character height, so -15 and the score font's 25 are
    // measured differently.
    EXPECT_EQ(title.lfHeight, -15);
    EXPECT_EQ(title.lfWeight, 700);
    EXPECT_TRUE(title.lfItalic);
    EXPECT_FALSE(title.lfUnderline);
    EXPECT_STREQ(title.lfFaceName, "");

    struct Case {
        HBRUSH brush;
        COLORREF colour;
    } brushes[] = {{rec->backBrush, RGB(90, 95, 150)},
                   {rec->redBrush, RGB(255, 0, 0)},
                   {rec->orangeBrush, RGB(255, 100, 0)},
                   {rec->amberBrush, RGB(255, 203, 38)},
                   {rec->paleYellowBrush, RGB(255, 255, 192)}};
    // Each handle must still be a brush and carry exactly the listed colour.
    for (const Case& c : brushes) {
        EXPECT_EQ(GetObjectType(c.brush), static_cast<DWORD>(OBJ_BRUSH));
        EXPECT_EQ(brushColour(c.brush), c.colour);
    }
    EXPECT_EQ(rec->panelFont, nullptr);
    EXPECT_EQ(rec->questionCount, 2);
    EXPECT_EQ(questionAt(*rec, 1), nullptr);

    // The GDI objects must be released through destroyQuizRecord before the record's own memory
    // goes with delete.
    destroyQuizRecord(*rec);
    delete rec;
}

TEST(QuizRecordGdi, DestructionDeletesEveryObjectAndFreesTheList) {
    QuizRecord* rec = new QuizRecord();
    constructQuizRecord(*rec);
    // The test creates the panel font itself, so destroyQuizRecord must delete it along with the
    // fonts and brushes it made.
    rec->panelFont = CreateFontA(15, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    appendQuestion(*rec, "A", "", "P");
    appendQuestion(*rec, "B", "", "Q");
    // The handles are copied out before destruction, because afterwards the record's fields no
    // longer reliably name them.
    HGDIOBJ objects[] = {rec->backBrush, rec->redBrush,  rec->orangeBrush, rec->amberBrush,
                         rec->paleYellowBrush, rec->titleFont, rec->panelFont, rec->scoreFont};

    destroyQuizRecord(*rec);
    // GetObjectType gives 0 for a handle that names no GDI object any more, so every listed object
    // must have been deleted.
    for (HGDIOBJ object : objects) EXPECT_EQ(GetObjectType(object), 0u);
    EXPECT_EQ(rec->firstQuestion, nullptr);
    EXPECT_EQ(rec->lastQuestion, nullptr);
    delete rec;
}

}  // namespace

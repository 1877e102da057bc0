/*
 * Creates and releases the GDI fonts and brushes held by a quiz record. constructQuizRecord
 * applies the record defaults first, so the background brush takes the default back colour.
 * destroyQuizRecord deletes each handle that is set, nulls them all and then clears the record.
 */
#include <windows.h>

#include "core/quiz/quiz_record.h"

namespace {

HFONT makeFont(int height, int weight, BOOL italic, const char* face) {
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    // A null face leaves the name empty, so GDI chooses the face.
    if (face) lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectA(&lf);
}

void deleteObject(HGDIOBJ& object) {
    if (object) DeleteObject(object);
    object = nullptr;
}

}  // namespace

// The record is allocated value-initialised (every field zero) before this runs; the fields
// that construction leaves alone therefore start empty rather than undefined.
void constructQuizRecord(QuizRecord& rec) {
    setRecordDefaults(rec);
    rec.scoreFont = makeFont(25, FW_NORMAL, FALSE, "Arial");
    // A negative height asks for that character height; the positive 25 above is a cell height.
    rec.titleFont = makeFont(-15, FW_BOLD, TRUE, nullptr);
    rec.backBrush = CreateSolidBrush(RGB(rec.backRed, rec.backGreen, rec.backBlue));
    rec.redBrush = CreateSolidBrush(RGB(255, 0, 0));
    rec.orangeBrush = CreateSolidBrush(RGB(255, 100, 0));
    rec.amberBrush = CreateSolidBrush(RGB(255, 203, 38));
    rec.paleYellowBrush = CreateSolidBrush(RGB(255, 255, 192));
}

void destroyQuizRecord(QuizRecord& rec) {
    HGDIOBJ objects[] = {rec.backBrush, rec.redBrush,  rec.orangeBrush, rec.amberBrush,
                         rec.paleYellowBrush, rec.titleFont, rec.panelFont, rec.scoreFont};
    // deleteObject nulls only the array's copies, so the record's own handles are nulled on the
    // next two lines.
    for (HGDIOBJ& object : objects) deleteObject(object);
    rec.backBrush = rec.redBrush = rec.orangeBrush = rec.amberBrush = rec.paleYellowBrush = nullptr;
    rec.titleFont = rec.panelFont = rec.scoreFont = nullptr;
    rec.clear();
}

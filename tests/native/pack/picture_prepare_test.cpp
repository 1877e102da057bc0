// Pictures prepared for the player: the table of inputs made by make_picture_inputs.sh (EXIF
// orientations, JPEG and PNG kinds, GIF, BMP, huge and damaged files), each prepared and
// compared by pixels with ImageMagick's scaling of the upright scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/media/picture_fit_size.h"
#include "pack/lib/diagnostics.h"
#include "pack/lib/exif_orientation.h"
#include "pack/lib/picture_codec.h"
#include "pack/lib/picture_format.h"
#include "pack/lib/picture_prepare.h"
#include "pack/lib/quiz_media.h"
#include "pack/lib/quiz_toml.h"

namespace {

// Every name given to readFile is looked up in this folder, and the media tests pass it as the
// quiz's folder, so the inputs and the references sit side by side; the path comes from the
// TAMZO_PICTURE_INPUTS macro.
const std::string kInputs = TAMZO_PICTURE_INPUTS;

// A missing or unreadable file gives an empty vector rather than an error, which is why the main
// test asserts the source is not empty before preparing it.
std::vector<uint8_t> readFile(const std::string& name) {
    std::ifstream in(kInputs + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses EXPECT rather than ASSERT because ASSERT cannot return from a function that returns a
// value; on a failed decode the failure is recorded with the decoder's reason and the empty result
// goes on to fail the size checks too.
Pixels decoded(const std::vector<uint8_t>& file) {
    Pixels p;
    std::string problem;
    EXPECT_TRUE(decodePicture(file.data(), file.size(), p, problem)) << problem;
    return p;
}

// The mean difference of the colour channels (alpha left out), over the whole picture.
double meanDifference(const Pixels& a, const Pixels& b) {
    // Differing sizes return 1e9, far over the 6.0 bound, so a wrongly sized picture fails the
    // comparison instead of being indexed out of range.
    if (a.width != b.width || a.height != b.height) return 1e9;
    // Each side is indexed with its own channel count, so RGB against RGBA works: for pixel i, red
    // sits at i*3 in one and i*4 in the other, and alpha at index 3 is never read because colours
    // stays 3; if either side has fewer than three channels only the first is compared.
    const int colours = a.channels >= 3 && b.channels >= 3 ? 3 : 1;
    double sum = 0;
    for (size_t i = 0; i < size_t(a.width) * a.height; ++i)
        for (int c = 0; c < colours; ++c) sum += std::abs(int(a.data[i * a.channels + c]) - int(b.data[i * b.channels + c]));
    // The mean is per channel value on the 0..255 scale; a 260 x 195 colour picture sums 260*195*3
    // = 152100 differences.
    return sum / (double(a.width) * a.height * colours);
}

// The colour at the centre of each quarter, top left first, as one letter each: the scene is
// red, green, blue, yellow when upright.
std::string quarters(const Pixels& p) {
    std::string out;
    for (int qy : {1, 3})
        for (int qx : {1, 3}) {
            // With integer division a 260 x 195 picture is sampled at x 65 and 195 and at y 48
            // (195/4) and 146 (585/4); px[1] and px[2] are read, so the picture needs at least
            // three channels, and grey cases are never passed here.
            const uint8_t* px = &p.data[(size_t(qy * p.height / 4) * p.width + qx * p.width / 4) * p.channels];
            const bool r = px[0] > 128, g = px[1] > 128, b = px[2] > 128;
            // Yellow is tested first because it has red and green both high; a sample with no
            // channel above 128 gives '?'.
            out += r && g ? 'Y' : r ? 'R' : g ? 'G' : b ? 'B' : '?';
        }
    return out;
}

// One input and what its preparation must give; width and height are the expected size after
// fitting into the 260 x 260 box, a null reference skips the pixel comparison, and an empty scene
// skips the quarter check.
struct Case {
    const char* file;
    PictureFormat stored;  // unknown: the source's bytes, unchanged
    int width, height;
    const char* reference;  // ImageMagick's scaling of the upright scene
    const char* scene;      // the quarters, or "" for a grey picture
};

// Each orientation file must come out as the same upright portrait, so one reference serves all
// eight; a GIF is expected back as PNG and a BMP as JPEG or PNG, and small.jpg, at 150 x 200,
// already fits the box and is expected byte for byte.
const Case kCases[] = {
    {"orientation1.jpg", PictureFormat::jpeg, 195, 260, "reference_portrait.png", "RGBY"},
    {"orientation2.jpg", PictureFormat::jpeg, 195, 260, "reference_portrait.png", "RGBY"},
    {"orientation3.jpg", PictureFormat::jpeg, 195, 260, "reference_portrait.png", "RGBY"},
    {"orientation4.jpg", PictureFormat::jpeg, 195, 260, "reference_portrait.png", "RGBY"},
    {"orientation5.jpg", PictureFormat::jpeg, 195, 260, "reference_portrait.png", "RGBY"},
    {"orientation6.jpg", PictureFormat::jpeg, 195, 260, "reference_portrait.png", "RGBY"},
    {"orientation7.jpg", PictureFormat::jpeg, 195, 260, "reference_portrait.png", "RGBY"},
    {"orientation8.jpg", PictureFormat::jpeg, 195, 260, "reference_portrait.png", "RGBY"},
    // The landscape scene is the upright one turned clockwise.
    {"progressive.jpg", PictureFormat::jpeg, 260, 195, "reference_landscape.png", "BRYG"},
    {"cmyk.jpg", PictureFormat::jpeg, 260, 195, "reference_landscape.png", "BRYG"},
    {"grey.jpg", PictureFormat::jpeg, 260, 195, "reference_grey.png", ""},
    {"png48.png", PictureFormat::png, 260, 195, "reference_landscape.png", "BRYG"},
    {"png64_alpha.png", PictureFormat::png, 260, 195, "reference_landscape.png", "BRYG"},
    {"palette.png", PictureFormat::png, 260, 195, "reference_landscape.png", "BRYG"},
    // Its cut-out corner has other colours under the transparency.
    {"palette_alpha.png", PictureFormat::png, 260, 195, nullptr, ""},
    {"gif.gif", PictureFormat::png, 260, 195, "reference_landscape.png", "BRYG"},
    {"bmp.bmp", PictureFormat::jpeg, 260, 195, "reference_landscape.png", "BRYG"},
    {"small.jpg", PictureFormat::unknown, 150, 200, nullptr, "RGBY"},
    {"drawing.bmp", PictureFormat::png, 260, 195, nullptr, ""},
};

TEST(PicturePrepare, EveryKindComesOutUprightAtThePlayersSizeAndCloseToAReferenceScaling) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> source = readFile(c.file);
        ASSERT_FALSE(source.empty());
        PreparedPicture prepared;
        std::string problem;
        // The 260 x 260 box given here is the same box passed to fitPictureSize below, so the
        // stored size and the player's fit can be compared.
        ASSERT_TRUE(preparePicture(source, 260, 260, prepared, problem)) << problem;
        // changed must be true exactly when a stored format is expected, and false for the files
        // kept as they are.
        EXPECT_EQ(prepared.changed, c.stored != PictureFormat::unknown);
        if (c.stored == PictureFormat::unknown) {
            EXPECT_EQ(prepared.bytes, source);
        } else {
            EXPECT_EQ(pictureFormatOf(prepared.bytes.data(), prepared.bytes.size()), c.stored);
        }
        // The size is checked twice, from the decoded bytes and from the fields of
        // PreparedPicture, so the two cannot disagree.
        const Pixels out = decoded(prepared.bytes);
        EXPECT_EQ(out.width, c.width);
        EXPECT_EQ(out.height, c.height);
        EXPECT_EQ(prepared.width, c.width);
        EXPECT_EQ(prepared.height, c.height);
        // An empty scene string has a zero first character, which skips the quarter check for grey
        // pictures and for those with no set scene.
        if (*c.scene) {
            EXPECT_EQ(quarters(out), c.scene);
        }
        if (c.reference) {
            // The 6.0 bound is on the mean difference per channel value, on the 0..255 scale.
            EXPECT_LT(meanDifference(out, decoded(readFile(c.reference))), 6.0);
        }
        // What is stored is what the player shows 1:1: its fit of the prepared size is that size.
        const PictureSize fit = fitPictureSize(out.width, out.height, 260, 260);
        // Files kept unchanged are left out, since their size was never chosen by preparePicture.
        if (c.stored != PictureFormat::unknown) {
            EXPECT_TRUE(fit.width == out.width && fit.height == out.height);
        }
    }
}

TEST(PicturePrepare, TransparencyIsKeptAndTheColoursUnderItFilteredAsThePlayerShowsThem) {
    PreparedPicture prepared;
    std::string problem;
    ASSERT_TRUE(preparePicture(readFile("palette_alpha.png"), 260, 260, prepared, problem)) << problem;
    Pixels out = decoded(prepared.bytes);
    ASSERT_EQ(out.channels, 4);
    // Byte 3 is the alpha of pixel (0, 0), the top left corner.
    EXPECT_EQ(out.data[3], 0);                                         // the cut-out corner
    // Pixel (250, 190) lies near the bottom right of the 260 x 195 result, far from the cut-out
    // corner.
    EXPECT_EQ(out.data[(size_t(190) * out.width + 250) * 4 + 3], 255);  // the rest
    ASSERT_TRUE(preparePicture(readFile("png64_alpha.png"), 260, 260, prepared, problem)) << problem;
    out = decoded(prepared.bytes);
    ASSERT_EQ(out.channels, 4);
    EXPECT_NEAR(out.data[(size_t(100) * out.width + 100) * 4 + 3], 153, 2);
}

// problem is matched as a substring, so it only has to appear somewhere in the message; the two
// huge cases give the text up to the size alone.
struct Refused {
    const char* file;
    const char* problem;
};

TEST(PicturePrepare, HugeDamagedAndUnreadablePicturesAreRefusedWithTheReason) {
    const Refused cases[] = {
        {"huge.png", "image trop grande (20000 x 20000 pixels"},
        {"huge_header.jpg", "image trop grande (20000 x 20000 pixels"},
        {"truncated.jpg", "image abimee: le fichier JPEG est coupe avant sa fin"},
        {"damaged.png", "image illisible ou abimee"},
        {"not_a_picture.jpg", "JPEG sans en-tete d'image lisible"},
        {"twelve_bit.jpg", "JPEG 12 bits: ni le lecteur ni tamzo-pack ne savent le lire"},
        {"lossless.jpg", "JPEG sans perte: ni le lecteur ni tamzo-pack ne savent le lire"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.file);
        PreparedPicture prepared;
        std::string problem;
        // EXPECT rather than ASSERT lets every refused file be reported in one run, each under its
        // own trace.
        EXPECT_FALSE(preparePicture(readFile(c.file), 260, 260, prepared, problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// The player shows arithmetic-coded JPEG files (measured under Wine); no decoder here reads
// them, so they are stored as they are, and the summary says so.
TEST(PicturePrepare, AnArithmeticCodedJpegIsKeptAsItIs) {
    const std::vector<uint8_t> source = readFile("arithmetic.jpg");
    PreparedPicture prepared;
    std::string problem;
    ASSERT_TRUE(preparePicture(source, 260, 260, prepared, problem)) << problem;
    EXPECT_FALSE(prepared.changed);
    EXPECT_EQ(prepared.bytes, source);
    // what carries kArithmeticKept, the note that the summary shows for such a file.
    EXPECT_EQ(prepared.what, kArithmeticKept);
}

TEST(PicturePrepare, TheSameSourceGivesTheSameBytes) {
    PreparedPicture a, b;
    std::string problem;
    // Both calls must give identical bytes, so the output may not vary between calls or between
    // two files of different names.
    ASSERT_TRUE(preparePicture(readFile("orientation6.jpg"), 260, 260, a, problem));
    ASSERT_TRUE(preparePicture(readFile("orientation6_copy.jpg"), 260, 260, b, problem));
    EXPECT_EQ(a.bytes, b.bytes);
}

// A quiz over the inputs folder, one picture per question.
QuizModel pictureQuiz(const std::vector<std::string>& pictures) {
    // Every question has the answer "x", and the questions are numbered in the order of the list,
    // so the first picture is question 1; names are pasted between quotes unescaped.
    std::string toml = "titre = \"t\"\ngenre = \"images\"\nmode_reponse = 0\ncodes = [\"a\"]\n";
    for (const std::string& p : pictures) toml += "[[question]]\nreponse = \"x\"\nimage = \"" + p + "\"\n";
    QuizModel quiz;
    Diagnostics diags("quiz.toml");
    // EXPECT because this helper returns the quiz; a parse failure is reported and the returned
    // quiz is still used.
    EXPECT_TRUE(readQuizToml(toml, quiz, diags));
    return quiz;
}

TEST(PicturePrepare, TheBuildNamesTheQuestionAndTheFileOfAPictureItCannotUse) {
    for (const char* bad : {"truncated.jpg", "huge.png"}) {
        std::vector<ResourceEntry> media;
        std::string problem;
        // small.jpg comes first so that the bad picture is question 2 and the message has to name
        // that question.
        EXPECT_FALSE(mediaResources(pictureQuiz({"small.jpg", bad}), kInputs, media, problem));
        // rfind with start 0 matches only at position 0, so this checks the message's prefix.
        EXPECT_EQ(problem.rfind(std::string("question 2, image: ") + bad + ": image", 0), 0u) << problem;
    }
}

TEST(PicturePrepare, TheSummaryListsEachPictureBeforeAndAfterAndKeepStoresTheFiles) {
    const QuizModel quiz = pictureQuiz({"orientation6.jpg", "small.jpg"});
    std::vector<ResourceEntry> media;
    std::vector<PictureSummary> summary;
    std::string problem;
    // With PicturePolicy::prepare and a summary pointer, one summary entry is filled per picture
    // in question order.
    ASSERT_TRUE(mediaResources(quiz, kInputs, media, problem, PicturePolicy::prepare, &summary)) << problem;
    ASSERT_EQ(summary.size(), 2u);
    // orientation6.jpg is stored 400 x 300; once turned it is 300 x 400, and scaling by 260/400 =
    // 0.65 fits it to 195 x 260.
    EXPECT_EQ(summaryLine(summary[0]).rfind("question 1, image: orientation6.jpg: 400 x 300, " +
                                                std::to_string(readFile("orientation6.jpg").size()) +
                                                " octets -> 195 x 260, ", 0), 0u) << summaryLine(summary[0]);
    EXPECT_NE(summaryLine(summary[0]).find("(reduite, redressee)"), std::string::npos);
    // small.jpg already fits, so its whole line is compared and it has no size after an arrow.
    EXPECT_EQ(summaryLine(summary[1]), "question 2, image: small.jpg: 150 x 200, " +
                                           std::to_string(readFile("small.jpg").size()) + " octets (gardee telle quelle)");
    // Cleared so that the count checked below belongs to the keep run alone.
    media.clear();
    ASSERT_TRUE(mediaResources(quiz, kInputs, media, problem, PicturePolicy::keep)) << problem;
    ASSERT_EQ(media.size(), 2u);
    // Under PicturePolicy::keep even the turned photo is stored as its source bytes, with no
    // rotation or scaling.
    EXPECT_EQ(media[0].data, readFile("orientation6.jpg"));
}

TEST(PicturePrepare, TheCheckNamesWhatThePlayerCannotShowAndWhatIsDamaged) {
    const QuizModel quiz = pictureQuiz({"orientation6.jpg", "arithmetic.jpg", "twelve_bit.jpg", "truncated.jpg", "small.jpg", "cmyk.jpg"});
    Diagnostics diags("quiz.toml");
    // Six pictures give four lines: small.jpg and cmyk.jpg raise nothing, and the lines must come
    // in question order.
    checkMediaFiles(quiz, kInputs, diags);
    std::vector<std::string> lines;
    for (const Diagnostic& d : diags.items()) lines.push_back(diags.format(d));
    const std::vector<std::string> expected = {
        "quiz.toml: question 1, image: attention: orientation EXIF 6: le lecteur la montrerait tournee; build la redresse",
        "quiz.toml: question 2, image: attention: JPEG a codage arithmetique, que tamzo-pack ne lit pas: garde tel quel, ni "
        "reduit ni redresse",
        "quiz.toml: question 3, image: erreur: JPEG 12 bits: ni le lecteur ni tamzo-pack ne savent le lire; "
        "l'enregistrer en JPEG ordinaire ou en PNG",
        "quiz.toml: question 4, image: erreur: image abimee: le fichier JPEG est coupe avant sa fin",
    };
    EXPECT_EQ(lines, expected);
}

TEST(ExifOrientation, HostileBlocksGiveUprightAndNeverReadPastTheEnd) {
    // II, 42, directory at 8, one entry: orientation SHORT 1 = 6.
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0};
    EXPECT_EQ(tiffOrientation(tiff.data(), tiff.size()), 6);
    // Every prefix must give 1, even at cut 21, where the value 6 at index 18 is present: the
    // whole 12-byte entry, bytes 10 to 21, must fit before it is read.
    for (size_t cut = 0; cut < tiff.size(); ++cut) {
        std::vector<uint8_t> shorter(tiff.begin(), tiff.begin() + cut);  // its own allocation: ASan sees overreads
        EXPECT_EQ(tiffOrientation(shorter.data(), shorter.size()), 1) << cut;
    }
    std::vector<uint8_t> bad = tiff;
    bad[18] = 9;  // not an orientation
    EXPECT_EQ(tiffOrientation(bad.data(), bad.size()), 1);
    bad = tiff;
    bad[4] = 0xF0, bad[5] = 0xFF, bad[6] = 0xFF, bad[7] = 0xFF;  // directory far past the end
    EXPECT_EQ(tiffOrientation(bad.data(), bad.size()), 1);
    bad = tiff;
    // The claimed count is larger than the data, yet the one entry present is still found: the
    // count is bounded by the bytes available rather than read past the end.
    bad[8] = 0xFF, bad[9] = 0xFF;  // 65535 entries claimed
    EXPECT_EQ(tiffOrientation(bad.data(), bad.size()), 6);
    const std::vector<uint8_t> photo = readFile("orientation6.jpg");
    EXPECT_EQ(jpegOrientation(photo.data(), photo.size()), 6);
    // Each of the first 400 prefixes of a real photo must give either 1, when the EXIF block is
    // cut, or the full 6, and never any other value.
    for (size_t cut = 0; cut < 400 && cut < photo.size(); ++cut) {
        std::vector<uint8_t> head(photo.begin(), photo.begin() + cut);
        const int o = jpegOrientation(head.data(), head.size());
        EXPECT_TRUE(o == 1 || o == 6);
    }
}

}  // namespace

// Finding the link block of a quiz executable without relying on its .tzlink section, and the
// web page that tamzo-pack html writes around a package.
#include <gtest/gtest.h>

#include <cstring>

#include "core/quiz/expand_block.h"
#include "tests/native/pack/pe_fixture.h"
#include "pack/lib/lzw_compress.h"
#include "pack/lib/html_export.h"
#include "pack/lib/link_scan.h"
#include "pack/lib/package_blocks.h"
#include "pack/lib/page_template.h"
#include "pack/lib/pe_writer.h"
#include "pack/lib/quiz_media.h"

namespace {

// Compresses a quiz that holds only the link and footer text and returns its link block of
// kPackLinkBlockBytes.
std::array<uint8_t, kPackLinkBlockBytes> linkOf(const char* link, const char* footer) {
    QuizModel quiz;
    quiz.linkText = link;
    quiz.footerText = footer;
    CompressedPackage package;
    std::string problem;
    EXPECT_TRUE(compressPackage(quiz, false, package, problem)) << problem;
    return package.link;
}

// The stand-in player packed with a link block, read back; `rename` gives its .tzlink section
// another name, as a player that keeps the block among its other data would have it.
PeImage packedPlayer(const std::array<uint8_t, kPackLinkBlockBytes>& link, bool rename) {
    PeImage player;
    std::vector<ResourceEntry> resources;
    std::string problem;
    EXPECT_TRUE(readPeImage(fixturePlayer(), player, problem)) << problem;
    EXPECT_TRUE(readResources(player, resources, problem)) << problem;
    std::vector<uint8_t> out;
    EXPECT_TRUE(rebuildPlayer(player, resources, link, out, problem)) << problem;
    if (rename) {
        // Seven bytes are replaced, the six of .data9 and a zero, so the new name fits where the
        // old one stood.
        auto at = std::search(out.begin(), out.end(), kLinkSectionName, kLinkSectionName + 7);
        EXPECT_NE(at, out.end());
        std::memcpy(&*at, ".data9\0", 7);
    }
    PeImage image;
    EXPECT_TRUE(readPeImage(out, image, problem)) << problem;
    return image;
}

TEST(LinkScan, TheBlockIsFoundInItsSectionOrByScanningTheData) {
    const auto link = linkOf("www.exemple.fr", "Pied de page");
    std::array<uint8_t, kPackLinkBlockBytes> found{};
    // With the section named, the block is taken from it; once renamed, the scan finds it, and
    // both ways give the same bytes.
    EXPECT_EQ(findLinkBlock(packedPlayer(link, false), found), LinkBlockSource::Section);
    EXPECT_EQ(found, link);
    found.fill(0);
    EXPECT_EQ(findLinkBlock(packedPlayer(link, true), found), LinkBlockSource::Scan);
    EXPECT_EQ(found, link);
}

TEST(LinkScan, WithoutAValidBlockTheDefaultsComeBack) {
    std::array<uint8_t, kPackLinkBlockBytes> zeros{};
    std::array<uint8_t, kPackLinkBlockBytes> found{};
    // An all-zero block is not valid, so neither the section nor the scan supplies one, and found
    // then reads as an empty link and footer.
    EXPECT_EQ(findLinkBlock(packedPlayer(zeros, true), found), LinkBlockSource::Defaults);
    QuizModel quiz;
    std::string problem;
    ASSERT_TRUE(readLinkBlock(found.data(), found.size(), quiz, problem)) << problem;
    EXPECT_EQ(quiz.linkText, "");
    EXPECT_EQ(quiz.footerText, "");
}

TEST(LinkScan, OnlyBlocksThePlayerWouldReadInFullAreValid) {
    EXPECT_TRUE(isValidLinkBlock(linkOf("a.fr", "").data()));
    // A 24-character link and a 42-character footer are accepted; the cases below go one character
    // over each.
    EXPECT_TRUE(isValidLinkBlock(linkOf(std::string(24, 'l').c_str(), std::string(42, 'f').c_str()).data()));
    struct Bad {
        std::string expanded;
        const char* why;
    } cases[] = {
        {std::string(2, '\0') + std::string(25, 'l') + "|f|", "link over 24"},
        {std::string(2, '\0') + "l|" + std::string(43, 'f') + "|", "footer over 42"},
        {std::string(2, '\0') + "l\x01|f|", "control character"},
        {std::string(2, '\0') + "l|f", "footer not ended"},
    };
    for (const Bad& c : cases) {
        std::vector<uint8_t> stored = lzwCompress(c.expanded);
        ASSERT_LE(stored.size(), kPackLinkBlockBytes) << c.why;
        stored.resize(kPackLinkBlockBytes, 0);
        EXPECT_FALSE(isValidLinkBlock(stored.data())) << c.why;
    }
    std::array<uint8_t, kPackLinkBlockBytes> noise;
    // The noise is the bytes 11, 48, 85 and so on, stepping by 37 and wrapping at 256.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 37 + 11);
    EXPECT_FALSE(isValidLinkBlock(noise.data()));
}

// The stored bytes without the zeros that pad them to 70.
std::vector<uint8_t> bytesOf(const std::array<uint8_t, kPackLinkBlockBytes>& block) {
    std::vector<uint8_t> bytes(block.begin(), block.end());
    while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
    return bytes;
}

// 9-bit codes (after a widen code, one bit more each) packed most significant bit first, as
// another compressor may write a link block.
std::vector<uint8_t> packCodes(const std::vector<uint32_t>& codes) {
    std::vector<uint8_t> out;
    uint64_t bits = 0;
    int count = 0, width = 9;
    for (uint32_t code : codes) {
        bits = bits << width | code;
        count += width;
        if (code == 257) ++width;
        for (; count >= 8; count -= 8) out.push_back(static_cast<uint8_t>(bits >> (count - 8)));
    }
    if (count > 0) out.push_back(static_cast<uint8_t>(bits << (8 - count)));
    return out;
}

// The scan skips cheaply what cannot start a block, from the stream's first three codes:
// every kind of valid start is still found, at any offset, in data shared by many sections.
TEST(LinkScan, EveryKindOfValidStartIsFoundAtAnyOffsetOfSharedData) {
    // Each case starts its stream a different way: plain literals, a second code naming the entry
    // being made, or a third code naming an entry already made (259) or the one being made (260).
    // Two more put a Clear as the second code or a Widen as the third.
    struct Case {
        const char* what;
        std::vector<uint8_t> stored;
    } cases[] = {
        {"this tool's compressor", bytesOf(linkOf("www.exemple.fr", "Pied"))},
        {"empty link", bytesOf(linkOf("", "Pied"))},
        {"literals", packCodes({0, 'a', '|', '|', 256})},
        {"second code repeats the first byte", packCodes({'A', 259, '|', '|', 256})},
        {"third code is the first string", packCodes({'A', 'b', 259, '|', '|', 256})},
        {"third code is the string being made", packCodes({'A', 'b', 260, '|', '|', 256})},
        {"clear second", packCodes({0, 258, 0, 'a', '|', '|', 256})},
        {"widen third", packCodes({0, 0, 257, 'a', '|', '|', 256})},
    };
    for (const Case& c : cases) {
        // Each stream is first checked to be valid on its own, padded with zeros to a full block.
        ASSERT_TRUE(isValidLinkBlock([&] {
            std::array<uint8_t, kPackLinkBlockBytes> block{};
            std::copy(c.stored.begin(), c.stored.end(), block.begin());
            return block;
        }().data())) << c.what;
        // Anywhere in the range, up to its very end (the bytes past it read as zero).
        for (size_t offset : {size_t{0}, size_t{1}, size_t{777}, 4096 - c.stored.size()}) {
            PeImage image;
            // The block goes into the second half of an 8192-byte file; the largest offset puts
            // its last byte at the end of the file.
            image.file.assign(8192, 0);
            std::copy(c.stored.begin(), c.stored.end(), image.file.begin() + 4096 + offset);
            // Sections sharing one range of the file, as a hostile program may have them.
            for (uint32_t i = 0; i < 94; ++i)
                image.sections.push_back({".d" + std::to_string(i), 8192 - 4096, 0x1000 * (i + 1), 8192 - 4096, 4096, 0x40});
            std::array<uint8_t, kPackLinkBlockBytes> found{};
            EXPECT_EQ(findLinkBlock(image, found), LinkBlockSource::Scan) << c.what << " at " << offset;
            EXPECT_TRUE(std::equal(c.stored.begin(), c.stored.end(), found.begin())) << c.what << " at " << offset;
        }
    }
}

TEST(HtmlExport, ThePageEmbedsThePackageAndTheMediaAsThePlayerFindsThem) {
    if (kPageTemplateSize == 0) GTEST_SKIP() << "built without Emscripten: no page template";
    PagePackage package;
    package.link = linkOf("a.fr", "pied");
    package.questions = {1, 2, 3};
    package.codes = {4, 5};
    package.title = "Titre <b> & @QUIZ_MEDIA@";
    // The first bytes mark JPEG or PNG, and the page's media types follow from them: both IMG
    // pictures come out as image/jpeg and the RCDATA one as image/png.
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0}, answer = {0xFF, 0xD8, 0x01}, png = {0x89, 'P', 'N', 'G'};
    std::vector<uint8_t> stored = answer;
    // exchangeNibbles gives answer in its stored form, so the page checks below expect answer
    // itself.
    exchangeNibbles(stored);
    const ResourceName img = ResourceName::string("IMG"), rcdata = ResourceName::number(kRtRcdata);
    package.media = {{img, ResourceName::number(401), 0, 0, jpeg},
                     {img, ResourceName::number(10401), 0, 0, stored},
                     {rcdata, ResourceName::number(402), 0, 0, png}};
    std::string page = buildPage(package);
    EXPECT_EQ(page.find("@QUIZ_PACKAGE@"), std::string::npos);
    // The title both needs HTML escaping and holds the media placeholder; the page must keep that
    // text as it stands in the title.
    EXPECT_NE(page.find("<title>Titre &lt;b&gt; &amp; @QUIZ_MEDIA@</title>"), std::string::npos);
    EXPECT_NE(page.find("\"questions\":\"" + base64(package.questions.data(), 3) + "\""), std::string::npos);
    // As the checks show, resource 401 becomes q1, 402 becomes q2 and 10401 becomes a1.
    EXPECT_NE(page.find("\"q1\":{\"type\":\"image/jpeg\",\"data\":\"" + base64(jpeg.data(), jpeg.size()) + "\"}"),
              std::string::npos);
    EXPECT_NE(page.find("\"a1\":{\"type\":\"image/jpeg\",\"data\":\"" + base64(answer.data(), answer.size()) + "\"}"),
              std::string::npos)
        << "answer pictures are stored with their 4-bit halves exchanged";
    EXPECT_NE(page.find("\"q2\":{\"type\":\"image/png\""), std::string::npos);
}

TEST(HtmlExport, Base64MatchesTheStandardAlphabetAndPadding) {
    // 0xFF 0xFE 0xFD splits into the 6-bit values 63, 63, 59 and 61, giving //79, so / is checked
    // as well as the padding of the shorter inputs.
    const char* cases[][2] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xFF\xFE\xFD", "//79"}};
    for (auto& c : cases)
        EXPECT_EQ(base64(reinterpret_cast<const uint8_t*>(c[0]), std::strlen(c[0])), c[1]) << c[0];
}

}  // namespace

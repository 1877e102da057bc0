// The extension a clip file gets from its first bytes, and the clip file's name.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/media/clip_file.h"

namespace {

struct ExtensionCase {
    const char* what;
    std::vector<uint8_t> head;
    const char* extension;
};

// Nine bytes unless a case is about a shorter clip; the bytes not tested are zero.
std::vector<uint8_t> head(std::initializer_list<uint8_t> first, size_t size = 9) {
    std::vector<uint8_t> bytes(first);
    bytes.resize(size, 0);
    return bytes;
}

// The bytes of a literal, zero bytes included, without its terminating zero.
template <size_t N>
std::vector<uint8_t> text(const char (&s)[N]) {
    return std::vector<uint8_t>(s, s + N - 1);
}

const ExtensionCase kExtensionCases[] = {
    {"ID3 tag", text("ID3\x03"), "MP3"},
    {"I alone", {0x49}, "MP3"},
    {"RIFF AVI", text("RIFF\x10\x00\x00\x00" "AVI LIST"), "AVI"},
    {"RIFF WAVE", text("RIFF\x24\x08\x00\x00WAVEfmt "), "WAV"},
    {"RIFF of another form", text("RIFF\x24\x08\x00\x00RMIDdata"), "XXX"},
    {"ASF header", head({0x30, 0x26, 0xB2, 0x75}), "WMV"},
    {"0x30 alone", {0x30}, "WMV"},
    {"MPEG-2 layer III frame", head({0xFF, 0xF3, 0x38, 0xC4}), "MP3"},
    {"FF 00", head({0xFF, 0x00}), "MPG"},
    {"MPEG-1 layer III frame", head({0xFF, 0xFB, 0x90, 0x64}), "XXX"},
    {"pack header", head({0x00, 0x00, 0x01, 0xBA, 0x21}), "MPG"},
    {"zero then A at byte 8", head({0x00, 0, 0, 0, 0, 0, 0, 0, 0x41}), "AVI"},
    {"zero then W at byte 8", head({0x00, 0, 0, 0, 0, 0, 0, 0, 0x57}), "AVI"},
    {"PNG", text("\x89PNG\r\n\x1A\n\0"), "XXX"},
    {"JPEG", head({0xFF, 0xD8, 0xFF}), "XXX"},
    // Clips too short for the byte a test reads: that test matches nothing.
    {"empty", {}, "XXX"},
    {"R alone", {0x52}, "XXX"},
    {"RIFF cut before byte 8", text("RIFF\x24\x08\x00\x00"), "XXX"},
    {"FF alone", {0xFF}, "XXX"},
    {"zero alone", {0x00}, "MPG"},
    {"zeros cut before byte 8", std::vector<uint8_t>(8, 0), "MPG"},
};

class ClipExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ClipExtension, ComesFromTheFirstBytes) {
    const ExtensionCase& c = GetParam();
    // A copy of exactly the clip's size, so that the sanitizers see any read past its end.
    std::vector<uint8_t> clip(c.head);
    const uint8_t* data = clip.empty() ? nullptr : clip.data();
    EXPECT_STREQ(clipExtension(data, clip.size()), c.extension) << c.what;
}

std::string caseName(const ::testing::TestParamInfo<ExtensionCase>& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, ClipExtension, ::testing::ValuesIn(kExtensionCases), caseName);

TEST(ClipFileName, IsPrefixTamzoIdDotExtension) {
    char name[260];
    ASSERT_TRUE(formatClipFileName(name, sizeof name, "", 412, "WAV"));
    EXPECT_STREQ(name, "tamzo412.WAV");
    ASSERT_TRUE(formatClipFileName(name, sizeof name, "C:\\temp\\", 401, "MP3"));
    EXPECT_STREQ(name, "C:\\temp\\tamzo401.MP3");
}

TEST(ClipFileName, ThatDoesNotFitIsRefusedWhole) {
    std::string longPrefix(300, 'd');
    char name[260] = "previous";
    EXPECT_FALSE(formatClipFileName(name, sizeof name, longPrefix.c_str(), 403, "MP3"));
    EXPECT_STREQ(name, "");

    // "tamzo403.MP3" is 12 characters: it fits 13 bytes exactly, and not 12.
    char exact[13];
    EXPECT_TRUE(formatClipFileName(exact, sizeof exact, "", 403, "MP3"));
    EXPECT_STREQ(exact, "tamzo403.MP3");
    char tooSmall[12];
    EXPECT_FALSE(formatClipFileName(tooSmall, sizeof tooSmall, "", 403, "MP3"));
}

}  // namespace

// What a clip really is, for messages, unpacked names and the page: every sample clip, and
// the first bytes of the formats the samples do not have, cut and hostile ones included.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/media/clip_format.h"

namespace {

// Reads the whole file; a missing file gives an empty vector, which the size assertions then
// catch.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* nameOf(const std::vector<uint8_t>& bytes) { return clipFormat(bytes.data(), bytes.size()).name; }

// Bytes are taken by the string's length, so zero bytes inside a case built with an explicit size
// are kept.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ClipFormat, EverySampleClipIsNamedForWhatItIs) {
    const struct {
        const char* file;
        const char* name;
        const char* mime;
    } cases[] = {
        {"audio/clips/q1_bonjour.wav", "WAV", "audio/wav"},   {"audio/clips/q2_fromage.mp3", "MP3", "audio/mpeg"},
        {"audio/clips/q4_soleil.wma", "WMA", "audio/x-ms-wma"}, {"video/clips/q1_rouge.avi", "AVI", "video/x-msvideo"},
        {"video/clips/q2_vert.mpg", "MPG", "video/mpeg"},     {"video/clips/q3_bleu.wmv", "WMV", "video/x-ms-wmv"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> clip = fileBytes(std::string(TAMZO_SAMPLES) + "/" + c.file);
        // A missing or cut sample stops here with a clear message instead of failing later as an
        // unknown format.
        ASSERT_GT(clip.size(), 100u) << c.file;
        const ClipFormat format = clipFormat(clip.data(), clip.size());
        EXPECT_STREQ(format.name, c.name) << c.file;
        EXPECT_STREQ(format.mimeType, c.mime) << c.file;
    }
}

// Cases are strings with explicit lengths so embedded zero bytes count; cut or unrecognized starts
// must give "inconnu" with extension "xxx", and the name and extension are checked for every row.
TEST(ClipFormat, FirstBytesOfEachFormatAndWhatIsCutOrUnknown) {
    const struct {
        std::string bytes;
        const char* name;
        const char* extension;
    } cases[] = {
        {std::string("\0\0\0\x18" "ftypisom\0\0\2\0", 16), "MP4", "mp4"},
        {std::string("\0\0\0\x20" "ftypM4A \0\0\0\0", 16), "M4A", "m4a"},
        {std::string("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84" "webm", 16), "WebM", "webm"},
        {std::string("\x1A\x45\xDF\xA3\xA3\x42\x82\x88" "matroska", 16), "MKV", "mkv"},
        {std::string("\0\0\x01\xBA\x44\0\x04\0", 8), "MPG", "mpg"},
        {std::string("OggS\0\x02", 6), "OGG", "ogg"},
        {"fLaC", "FLAC", "flac"},
        {"ID3\x04", "MP3", "mp3"},
        {"\xFF\xFB\x90\x00", "MP3", "mp3"},
        {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), "WAV", "wav"},
        {std::string("RIFF\x10\0\0\0AVI LIST", 16), "AVI", "avi"},
        {std::string("RIFF\x10\0\0\0RMID", 12), "inconnu", "xxx"},
        {std::string("RIFF\x10\0\0\0WAV", 11), "inconnu", "xxx"},  // cut before its form is complete
        {std::string("\0\0\0\x18" "fty", 7), "inconnu", "xxx"},
        {"\xFF", "inconnu", "xxx"},
        {"", "inconnu", "xxx"},
        {"GIF89a", "inconnu", "xxx"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> clip = bytesOf(c.bytes);
        const ClipFormat format = clipFormat(clip.data(), clip.size());
        // The message gives the byte count, as the bytes themselves may not print.
        EXPECT_STREQ(format.name, c.name) << c.bytes.size() << " bytes";
        EXPECT_STREQ(format.extension, c.extension) << c.bytes.size() << " bytes";
    }
    // Null data with a nonzero size must give the unknown format rather than be read.
    EXPECT_STREQ(clipFormat(nullptr, 10).name, "inconnu");
}

// An ASF file is WMV only when a stream's type is video; a WMA whose header is cut stays WMA.
TEST(ClipFormat, AsfIsWmvOnlyWithAVideoStream) {
    std::vector<uint8_t> wma = fileBytes(std::string(TAMZO_SAMPLES) + "/audio/clips/q4_soleil.wma");
    std::vector<uint8_t> wmv = fileBytes(std::string(TAMZO_SAMPLES) + "/video/clips/q3_bleu.wmv");
    ASSERT_GT(wmv.size(), 200u);
    EXPECT_STREQ(nameOf(wmv), "WMV");
    // Only the first 16 bytes of the WMV file show no stream of video type, so the cut file reads
    // as WMA.
    EXPECT_STREQ(nameOf(std::vector<uint8_t>(wmv.begin(), wmv.begin() + 16)), "WMA");
    EXPECT_STREQ(nameOf(wma), "WMA");
}

}  // namespace

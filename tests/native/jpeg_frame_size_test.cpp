// The frame header of a JPEG file read without decoding: hand-made files, one per path of the
// segment walk, and every truncation of a valid one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/media/jpeg_frame_size.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kStart = {0xFF, 0xD8};
const Bytes kApp0 = {0xFF, 0xE0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0x00};
const Bytes kHuffman = {0xFF, 0xC4, 0x00, 0x08, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05};  // looks like a frame, is not
const Bytes kScan = {0xFF, 0xDA, 0x00, 0x02};

// A frame header of the given kind: precision 8, height, width, one component.
Bytes frame(uint8_t marker, unsigned width, unsigned height) {
    return {0xFF, marker, 0x00, 0x0B, 0x08, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width),
            0x01, 0x01, 0x11, 0x00};
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(JpegFrameSize, ReadsTheFrameHeaderBeforeTheScan) {
    const struct {
        const char* name;
        Bytes file;
        int width, height;
    } cases[] = {
        {"baseline after APP0", join({kStart, kApp0, frame(0xC0, 640, 480), kScan}), 640, 480},
        {"progressive", join({kStart, frame(0xC2, 520, 390), kScan}), 520, 390},
        {"after a Huffman table", join({kStart, kHuffman, frame(0xC1, 1, 65535), kScan}), 1, 65535},
        {"fill bytes and a restart marker", join({kStart, {0xFF, 0xFF, 0xD0}, frame(0xC0, 45, 50)}), 45, 50},
        {"not a JPEG file", join({{0x89, 'P', 'N', 'G'}, frame(0xC0, 640, 480)}), 0, 0},
        {"scan before any frame", join({kStart, kScan, frame(0xC0, 640, 480)}), 0, 0},
        {"end of image first", join({kStart, {0xFF, 0xD9}, frame(0xC0, 640, 480)}), 0, 0},
        {"height left to a DNL segment", join({kStart, frame(0xC0, 640, 0), kScan}), 0, 0},
        {"no width", join({kStart, frame(0xC0, 0, 480), kScan}), 0, 0},
        {"garbage between segments", join({kStart, kApp0, {0x00}, frame(0xC0, 640, 480)}), 0, 0},
        {"segment longer than the file", join({kStart, {0xFF, 0xE1, 0x40, 0x00, 0x01}}), 0, 0},
        {"segment length below 2", join({kStart, {0xFF, 0xE1, 0x00, 0x01}, frame(0xC0, 640, 480)}), 0, 0},
        {"frame header too short", join({kStart, {0xFF, 0xC0, 0x00, 0x05, 0x08, 0x01, 0xE0}}), 0, 0},
        {"empty", {}, 0, 0},
    };
    for (const auto& c : cases) {
        PictureSize size = jpegFrameSize(c.file.data(), c.file.size());
        EXPECT_EQ(size.width, c.width) << c.name;
        EXPECT_EQ(size.height, c.height) << c.name;
    }
}

// A file cut anywhere before the end of its frame header gives no size, and reads nothing
// past the cut (AddressSanitizer watches the copy).
TEST(JpegFrameSize, EveryTruncationGivesNoSize) {
    const Bytes file = join({kStart, kApp0, kHuffman, frame(0xC0, 640, 480)});
    for (size_t cut = 0; cut < file.size(); ++cut) {
        const Bytes head(file.begin(), file.begin() + cut);
        PictureSize size = jpegFrameSize(head.data(), head.size());
        EXPECT_EQ(size.width, 0) << "cut at " << cut;
    }
    EXPECT_EQ(jpegFrameSize(file.data(), file.size()).width, 640);
    EXPECT_EQ(jpegFrameSize(nullptr, 100).width, 0);
}

}  // namespace

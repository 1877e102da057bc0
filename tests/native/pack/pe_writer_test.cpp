/*
 * Tests writing quiz resources into a copy of the player program and reading them back through the
 * PE reader. pack is the shared path: read the player's image and resources, merge the quiz
 * entries in with putResource, rebuild with a link block filled with 0x5A, then read the result
 * back so each test can check resources, headers or the link section. Other tests build a resource
 * section alone to check directory order. Still others feed damaged, cut or oddly laid-out images
 * to readPeImage, readResources, readLinkSection and rebuildPlayer, which must refuse them with a
 * message or at least never crash.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/native/pack/pe_fixture.h"
#include "pack/lib/pe_writer.h"

namespace {

// Named resource types; the RT_RCDATA entry below has a numbered type, which puts it in the other
// half of the root directory.
const ResourceName kPatch = ResourceName::string("PATCH");
const ResourceName kImg = ResourceName::string("IMG");

// Two named types and one numbered type, language and code page 0 throughout, with data of 3
// bytes, none and 5000 bytes.
std::vector<ResourceEntry> quizResources() {
    return {
        {kPatch, ResourceName::number(104), 0, 0, {1, 2, 3}},
        {kPatch, ResourceName::number(105), 0, 0, {}},  // zero-length data is stored as such
        {kImg, ResourceName::number(401), 0, 0, std::vector<uint8_t>(5000, 0xAB)},
        {ResourceName::number(kRtRcdata), ResourceName::number(10403), 0, 0, {9, 8, 7}},
    };
}

struct Packed {
    PeImage image;
    std::vector<ResourceEntry> resources;
};

// out receives the rebuilt bytes and the returned Packed holds them read back; repacking an
// already packed player gives the same bytes, as a later test checks, so the quiz entries are not
// added twice.
Packed pack(const std::vector<uint8_t>& playerBytes, std::vector<uint8_t>& out) {
    PeImage player;
    std::vector<ResourceEntry> resources;
    std::string problem;
    EXPECT_TRUE(readPeImage(playerBytes, player, problem)) << problem;
    EXPECT_TRUE(readResources(player, resources, problem)) << problem;
    for (ResourceEntry& e : quizResources()) putResource(resources, e);
    std::array<uint8_t, kPackLinkBlockBytes> link{};
    // Every link byte is 0x5A, so any position read back shows whether the block landed where it
    // was written.
    link.fill(0x5A);
    EXPECT_TRUE(rebuildPlayer(player, resources, link, out, problem)) << problem;
    Packed packed;
    EXPECT_TRUE(readPeImage(out, packed.image, problem)) << problem;
    EXPECT_TRUE(readResources(packed.image, packed.resources, problem)) << problem;
    return packed;
}

// All five fields are compared, data included, so an entry with the right type and name but
// changed contents does not match.
bool sameEntry(const ResourceEntry& a, const ResourceEntry& b) {
    return a.type == b.type && a.name == b.name && a.language == b.language && a.codePage == b.codePage && a.data == b.data;
}

TEST(PeWriter, PackedPlayerKeepsItsResourcesAndGainsTheQuizOnes) {
    std::vector<uint8_t> player = fixturePlayer();
    ASSERT_FALSE(player.empty()) << TAMZO_FIXTURE_PLAYER;
    PeImage original;
    std::vector<ResourceEntry> own;
    std::string problem;
    ASSERT_TRUE(readPeImage(player, original, problem));
    ASSERT_TRUE(readResources(original, own, problem));
    // At least six entries of its own, so the test really checks that existing resources survive
    // packing.
    ASSERT_GE(own.size(), 6u);  // dialogs, icons, cursor, version

    std::vector<uint8_t> out;
    Packed packed = pack(player, out);
    std::vector<ResourceEntry> expected = own;
    for (ResourceEntry& e : quizResources()) expected.push_back(e);
    // Order is not checked: each expected entry only has to appear somewhere in the packed list,
    // and the counts must match.
    EXPECT_EQ(packed.resources.size(), expected.size());
    for (const ResourceEntry& e : expected) {
        bool found = std::any_of(packed.resources.begin(), packed.resources.end(),
                                 [&](const ResourceEntry& p) { return sameEntry(p, e); });
        EXPECT_TRUE(found) << e.type.describe() << "/" << e.name.describe();
    }
    std::array<uint8_t, kPackLinkBlockBytes> link{};
    ASSERT_TRUE(readLinkSection(packed.image, link, problem));
    // The first and last of the 70 link bytes are checked.
    EXPECT_EQ(link[0], 0x5A);
    EXPECT_EQ(link[69], 0x5A);
}

TEST(PeWriter, HeadersDescribeTheNewLastSection) {
    std::vector<uint8_t> out;
    Packed packed = pack(fixturePlayer(), out);
    const PeImage& img = packed.image;
    // The section with the highest virtual address is the last in memory; it must be the new
    // .rsrc, and the resource directory entry, SizeOfImage and file end must all agree with it.
    const PeSection& last = *std::max_element(img.sections.begin(), img.sections.end(),
        [](const PeSection& a, const PeSection& b) { return a.virtualAddress < b.virtualAddress; });
    EXPECT_EQ(last.name, ".rsrc");
    EXPECT_EQ(img.directoryRva(kDirResource), last.virtualAddress);
    EXPECT_EQ(img.directorySize(kDirResource), last.virtualSize);
    EXPECT_EQ(last.rawOffset + last.rawSize, out.size());
    // SizeOfImage is that section's end rounded up to the section alignment; with alignment
    // 0x1000, a section at 0x9000 of size 0x1234 gives 0xB000.
    EXPECT_EQ(readLe32(out, img.optionalOffset + kOptSizeOfImage),
              alignUp(last.virtualAddress + last.virtualSize, img.sectionAlignment));
    // The stored checksum must equal one computed over the output; the checksum field's offset is
    // passed so the computation leaves that field out, as the PE checksum does.
    EXPECT_EQ(readLe32(out, img.optionalOffset + kOptCheckSum), peChecksum(out, img.optionalOffset + kOptCheckSum));
}

// Packing an already packed program must give identical bytes, so its quiz resource section is
// reused and not appended a second time.
TEST(PeWriter, RepackingAPackedPlayerReusesItsResourceSection) {
    std::vector<uint8_t> once, twice;
    pack(fixturePlayer(), once);
    pack(once, twice);
    EXPECT_EQ(once, twice);
}

TEST(PeWriter, NamedTypesComeFirstAndSortedInTheRootDirectory) {
    std::vector<uint8_t> section;
    std::string problem;
    ASSERT_TRUE(buildResourceSection(quizResources(), 0x1000, section, problem)) << problem;
    // In a PE resource directory the count of named entries sits at offset 12 and of numbered
    // entries at 14; named entries come first, sorted, then numbered ones.
    EXPECT_EQ(readLe16(section, 12), 2);  // IMG, PATCH
    EXPECT_EQ(readLe16(section, 14), 1);  // RT_RCDATA
    auto nameAt = [&](size_t entry) {
        // A named entry's first word has its high bit set and holds the offset of its name: a
        // 16-bit length followed by that many UTF-16LE units, so IMG reads as 6 bytes.
        uint32_t offset = readLe32(section, 16 + 8 * entry) & 0x7FFFFFFF;
        return std::string(section.begin() + offset + 2, section.begin() + offset + 2 + 2 * readLe16(section, offset));
    };
    EXPECT_EQ(nameAt(0), std::string("I\0M\0G\0", 6));
    EXPECT_EQ(nameAt(1), std::string("P\0A\0T\0C\0H\0", 10));
    // The third entry is numbered, so its first word is the type id itself.
    EXPECT_EQ(readLe32(section, 16 + 8 * 2), kRtRcdata);
}

TEST(PeWriter, MalformedPlayersAreRefusedWithAMessage) {
    std::vector<uint8_t> good = fixturePlayer();
    PeImage image;
    std::string problem;
    ASSERT_TRUE(readPeImage(good, image, problem));
    // Writes one 32-bit little-endian value into a copy of the good file.
    auto with = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bad = good;
        writeLe32(bad, offset, value);
        return bad;
    };
    // Each case breaks one thing: the MZ signature, the PE header offset at 0x3C, the optional
    // header magic (0x20B marks PE32+), the first section's raw data offset (set to the file size)
    // and a file cut after 0x400 bytes.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not MZ", with(0, 0)},
        {"PE offset past the end", with(0x3C, 0x7FFFFFF0)},
        {"PE32+", with(image.optionalOffset, 0x20B)},
        {"section past the end", with(image.sectionTableOffset + 20, static_cast<uint32_t>(good.size()))},
        {"headers only", std::vector<uint8_t>(good.begin(), good.begin() + 0x400)},
    };
    for (const Case& c : cases) {
        PeImage bad;
        std::vector<ResourceEntry> resources;
        problem.clear();
        // A read succeeds only if both image and resources are read; each case must fail one of
        // them and leave a message.
        bool read = readPeImage(c.bytes, bad, problem) && readResources(bad, resources, problem);
        EXPECT_FALSE(read) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
    // With no section named .tzlink the player cannot be rebuilt, and the message names the
    // section.
    PeImage noLink = image;
    for (PeSection& s : noLink.sections)
        if (s.name == ".tzlink") s.name = ".data2";
    std::vector<uint8_t> out;
    EXPECT_FALSE(rebuildPlayer(noLink, {}, {}, out, problem));
    EXPECT_NE(problem.find(".tzlink"), std::string::npos);
}

// The link block is written where the player will read it, or not at all: a second .tzlink
// section (the block would go over the program's data), one smaller in memory than the block,
// or one whose data the loader would map from another offset are refused, by the writer and
// by the read-back alike.
TEST(PeWriter, ALinkSectionThePlayerWouldNotReadAsWrittenIsRefused) {
    PeImage image;
    std::string problem;
    ASSERT_TRUE(readPeImage(fixturePlayer(), image, problem));
    // Both indexes start at 0, so if neither section is found they stay equal and the test stops
    // at the check below.
    size_t link = 0, data = 0;
    for (size_t i = 0; i < image.sections.size(); ++i) {
        if (image.sections[i].name == ".tzlink") link = i;
        if (image.sections[i].name == ".data") data = i;
    }
    ASSERT_NE(link, data);
    // Renaming .data gives two .tzlink sections, moving the raw offset by 8 shifts the file data
    // away from the section start, and a virtual size of 64 is under the 70-byte block; writer and
    // reader must each refuse with the same message.
    struct Case {
        const char* what;
        std::function<void(PeImage&)> damage;
        const char* refusal;
    } cases[] = {
        {"two sections", [&](PeImage& p) { p.sections[data].name = ".tzlink"; }, "deux sections .tzlink"},
        {"misaligned", [&](PeImage& p) { p.sections[link].rawOffset += 8; }, "mal alignee"},
        {"short in memory", [&](PeImage& p) { p.sections[link].virtualSize = 64; }, "70 octets"},
    };
    for (const Case& c : cases) {
        PeImage bad = image;
        c.damage(bad);
        std::vector<uint8_t> out;
        std::array<uint8_t, kPackLinkBlockBytes> read{};
        problem.clear();
        EXPECT_FALSE(rebuildPlayer(bad, {}, {}, out, problem)) << c.what;
        EXPECT_NE(problem.find(c.refusal), std::string::npos) << c.what << ": " << problem;
        problem.clear();
        EXPECT_FALSE(readLinkSection(bad, read, problem)) << c.what;
        EXPECT_NE(problem.find(c.refusal), std::string::npos) << c.what << ": " << problem;
    }
}

TEST(PeWriter, DamagedHeadersAndResourceTreesNeverReadOutsideTheFile) {
    std::vector<uint8_t> good;
    Packed packed = pack(fixturePlayer(), good);
    // The last section in the table is taken as the rebuilt .rsrc, so its raw offset marks the
    // start of the resource tree.
    size_t tree = packed.image.sections.back().rawOffset;
    for (size_t region : {size_t{0}, tree}) {
        for (size_t i = region; i < region + 512 && i < good.size(); ++i) {
            // For each of the first 512 bytes of headers and tree, the lowest bit, the highest bit
            // and all eight are flipped; results are ignored, so only a crash fails the test.
            for (uint8_t flip : {0x01, 0x80, 0xFF}) {
                std::vector<uint8_t> bad = good;
                bad[i] ^= flip;
                PeImage image;
                std::vector<ResourceEntry> resources;
                std::string problem;
                if (readPeImage(bad, image, problem)) readResources(image, resources, problem);
            }
        }
    }
    // Prefixes cut every 97 bytes, from empty up to near the end, must be read without fault
    // whatever the outcome.
    for (size_t cut = 0; cut < good.size(); cut += 97) {
        PeImage image;
        std::vector<ResourceEntry> resources;
        std::string problem;
        if (readPeImage(std::vector<uint8_t>(good.begin(), good.begin() + cut), image, problem))
            readResources(image, resources, problem);
    }
}

}  // namespace

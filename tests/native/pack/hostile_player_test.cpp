// Players from elsewhere, bent in one place each: `build` with one as --player and `unpack`
// of one must end with a message and no output, or give a quiz that reads back whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/native/pack/hostile_players.h"
#include "tests/native/pack/temp_folder.h"
#include "pack/lib/pack_commands.h"

namespace fs = std::filesystem;

namespace {

// Three directory levels of 40 entries each, every name the same 65,535-character string:
// 129 KB of file whose entries would copy 16 GB of names.
HostileSection nameBombSection(uint32_t rva, uint32_t rawOffset) {
    // Each directory is a 16-byte header plus 40 eight-byte entries, so kDir is 336. The three
    // directories fill bytes 0 to 1008, the one data entry sits at kData = 1008 and the name at
    // kName = 1024.
    constexpr uint32_t kCount = 40, kDir = 16 + 8 * kCount, kData = 3 * kDir, kName = kData + 16;
    HostileSection s = hostileSection(".rsrc", rva, 0, rawOffset, 0);
    // Filling with 'A' makes every UTF-16 unit of the name 0x4141; the directory parts are then
    // written over the start.
    s.data.assign(kName + 2 + 2 * 65535, 'A');
    for (uint32_t level = 0; level < 3; ++level) {
        uint32_t dir = level * kDir;
        std::fill_n(s.data.begin() + dir, 16, 0);
        // Levels 0 and 1 count their entries as named, at offset 12; level 2 counts them as
        // numbered, at offset 14.
        writeLe16(s.data, dir + (level < 2 ? 12 : 14), kCount);
        for (uint32_t i = 0; i < kCount; ++i) {
            size_t at = dir + 16 + 8 * i;
            // On the upper levels every entry names the same string at kName and leads to the same
            // next directory, both marked by the high bit. The lowest level's entries all lead to
            // the one data entry.
            writeLe32(s.data, at, level < 2 ? 0x80000000u | kName : 0x409);
            writeLe32(s.data, at + 4, level < 2 ? 0x80000000u | (dir + kDir) : kData);
        }
    }
    // The data entry points at its own address with a size of 0.
    writeLe32(s.data, kData, rva + kData);
    writeLe32(s.data, kData + 4, 0);
    writeLe32(s.data, kData + 8, 0);
    writeLe32(s.data, kData + 12, 0);
    writeLe16(s.data, kName, 65535);
    s.virtualSize = static_cast<uint32_t>(s.data.size());
    s.rawSize = alignUp(s.virtualSize, 0x200);
    return s;
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HostilePlayer withSection(HostileSection extra) {
    HostilePlayer p = plainHostilePlayer();
    p.sections.push_back(std::move(extra));
    return p;
}

// The resource tree lives in a section named .tzlink at 0x2000, which replaces both .tzlink and
// .rsrc of the plain player, and the resource directory points there.
HostilePlayer linkHoldingTheResources() {
    HostilePlayer p = plainHostilePlayer();
    HostileSection tree = hostileResourceSection(0x2000, 0x600, {{ResourceName::number(kRtVersion), ResourceName::number(1), 0, 0, {1}}});
    tree.name = ".tzlink";
    p.sections = {p.sections[0], tree};
    p.resourceRva = 0x2000;
    p.resourceSize = tree.virtualSize;
    return p;
}

HostilePlayer linkInsideTheHeaders() {
    HostilePlayer p = plainHostilePlayer();
    // 0x200 is below sizeOfHeaders (0x400), so the link data would lie inside the headers.
    p.sections[1].rawOffset = 0x200;
    return p;
}

HostilePlayer ninetySixSections() {
    HostilePlayer p = plainHostilePlayer();
    // 96 section headers end at 0x138 + 96 * 40 = 0x1038, so the headers grow to 0x1200 and every
    // raw offset moves up by 0xE00 to stay past them.
    p.sizeOfHeaders = 0x1200;
    for (HostileSection& s : p.sections) s.rawOffset += 0xE00;
    // Uninitialised sections with no file data are added at 0x10000 upwards until there are 96.
    for (uint32_t i = 0; p.sections.size() < 96; ++i)
        p.sections.push_back(hostileSection(".bss", 0x10000 + 0x1000 * i, 0x100, 0, 0, 0xC0000080));
    return p;
}

HostilePlayer overlappingSections() {
    HostilePlayer p = plainHostilePlayer();
    p.sections[0].virtualSize = 0x1800;  // .text runs into .tzlink
    return p;
}

// The linker may put the relocations after the resources in one last section.
HostilePlayer relocationsAfterTheResources() {
    HostilePlayer p = plainHostilePlayer();
    HostileSection& rsrc = p.sections.back();
    // The relocation block starts at the first 16-byte boundary after the resources, inside the
    // same section.
    p.relocationRva = rsrc.virtualAddress + alignUp(rsrc.virtualSize, 16);
    p.relocationSize = 12;
    rsrc.data.resize(alignUp(rsrc.virtualSize, 16), 0);
    // One block: page 0x1000, size 12, entry 0x3004 (type 3 at offset 4), then a zero entry as
    // padding.
    for (uint8_t b : {0x00, 0x10, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x04, 0x30, 0x00, 0x00}) rsrc.data.push_back(b);
    rsrc.virtualSize = static_cast<uint32_t>(rsrc.data.size());
    rsrc.rawSize = alignUp(rsrc.virtualSize, 0x200);
    return p;
}

HostilePlayer nameBomb() {
    HostilePlayer p = plainHostilePlayer();
    // The bomb takes the plain .rsrc's address, 0x3000, and its file offset, 0x800.
    p.sections.back() = nameBombSection(0x3000, 0x800);
    p.resourceSize = p.sections.back().virtualSize;
    return p;
}

// Each player is used to build a quiz, and the exit code and message are checked. A success must
// stay small, keep its relocations and unpack again, while a refusal must leave no output.
// Unpacking the bare player, never built into a quiz, must fail and write no quiz.toml.
TEST(HostilePlayers, BuildAndUnpackRefuseThemOrWriteAQuizThatReadsBack) {
    TempFolder folder;
    folder.write("quiz.toml", "titre = \"x\"\n[[question]]\nreponse = \"Paris\"\n");
    auto path = [&](const std::string& name) { return folder.path(name); };
    struct Case {
        const char* what;
        HostilePlayer player;
        int buildCode;
        const char* message;  // in build's output when it refuses
    } cases[] = {
        {"plain", plainHostilePlayer(), 0, ""},
        {"section without data, offset past the end",
         withSection(hostileSection(".bss", 0x4000, 0x1000, 0x7FFFFFF0, 0, 0xC0000080)), 0, ""},
        {"section without data, offset wrapping when aligned",
         withSection(hostileSection(".bss", 0x4000, 0x1000, 0xFFFFFFF0, 0, 0xC0000080)), 0, ""},
        {".tzlink holding the resource directory", linkHoldingTheResources(), 1, ".tzlink"},
        {".tzlink data inside the headers", linkInsideTheHeaders(), 1, ".tzlink"},
        {"section ending past 4 GB", withSection(hostileSection(".far", 0xFFFFF000, 0x2000, 0, 0)), 1, "4 Go"},
        {"96 sections already", ninetySixSections(), 1, "96 sections"},
        {"sections sharing memory", overlappingSections(), 1, "superposees"},
        {"names costing gigabytes", nameBomb(), 1, "noms trop nombreux"},
        {"relocations in the resource section", relocationsAfterTheResources(), 0, ""},
    };
    for (const Case& c : cases) {
        std::string player = path("player.exe"), out = path("quiz.exe");
        std::vector<uint8_t> bytes = writeHostilePlayer(c.player);
        folder.writeBytes("player.exe", bytes);
        std::ostringstream err;
        BuildOptions options{path("quiz.toml"), out, player, true, ""};
        EXPECT_EQ(buildCommand(options, err), c.buildCode) << c.what << ": " << err.str();
        // An empty message is found at position 0, so succeeding cases pass this check whatever
        // the output says.
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
        if (c.buildCode == 0) {
            // No byte of the tool's memory: the quiz is the player's data, a tree and padding.
            EXPECT_LT(fs::file_size(out), bytes.size() + 0x1000) << c.what;
            // The relocations are still at their address.
            if (c.player.relocationRva != 0) {
                PeImage packed;
                std::string problem;
                ASSERT_TRUE(readPeImage(readFileBytes(out), packed, problem)) << c.what << ": " << problem;
                const PeSection* holder = packed.sectionHolding(c.player.relocationRva);
                ASSERT_NE(holder, nullptr) << c.what;
                // The relocation address is turned into a file position: the holding section's raw
                // offset plus the distance from that section's virtual start.
                size_t at = holder->rawOffset + (c.player.relocationRva - holder->virtualAddress);
                EXPECT_EQ(readLe32(packed.file, at + 4), 12u) << c.what;
                EXPECT_EQ(readLe16(packed.file, at + 8), 0x3004) << c.what;
            }
            std::ostringstream unpackErr;
            EXPECT_EQ(unpackCommand(out, path("unpacked"), unpackErr), 0) << c.what << ": " << unpackErr.str();
            // Removed so that the check after unpacking the bare player cannot see this quiz.toml.
            fs::remove_all(path("unpacked"));
        } else {
            EXPECT_FALSE(fs::exists(out)) << c.what;
        }
        // Removing the output lets the next case's no-output check mean something.
        fs::remove(out);
        std::ostringstream unpackErr;
        EXPECT_EQ(unpackCommand(player, path("unpacked"), unpackErr), 1) << c.what << ": " << unpackErr.str();
        EXPECT_FALSE(fs::exists(path("unpacked") + "/quiz.toml")) << c.what;
    }
}

}  // namespace

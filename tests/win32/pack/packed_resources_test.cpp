// The resources of quizzes packed by tamzo-pack, found the way the player finds them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Reads byte by byte; a file that cannot be opened gives an empty vector, which the case table
// treats as any content.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

class PackedQuiz {
public:
    // As a data file the module's code is never run; only its resources are reachable.
    explicit PackedQuiz(const char* path) : module_(LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~PackedQuiz() {
        if (module_) FreeLibrary(module_);
    }
    bool loaded() const { return module_ != nullptr; }

    // The bytes of a resource, or nothing when FindResourceA does not find it.
    bool find(LPCSTR type, int id, std::vector<uint8_t>& bytes) const {
        // type may be a name such as "IMG" or an integer type made with MAKEINTRESOURCEA.
        HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(id), type);
        if (!found) return false;
        HGLOBAL data = LoadResource(module_, found);
        const uint8_t* p = static_cast<const uint8_t*>(LockResource(data));
        if (!p) return false;
        // The copy's length comes from SizeofResource, so an empty resource still returns true
        // with no bytes.
        bytes.assign(p, p + SizeofResource(module_, found));
        return true;
    }

private:
    HMODULE module_;
};

// Swaps the two halves of each byte, 0x4D becoming 0xD4; applied twice it gives the bytes back.
std::vector<uint8_t> exchanged(std::vector<uint8_t> bytes) {
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(b << 4 | b >> 4);
    return bytes;
}

TEST(PackedResources, PictureQuizResourcesAreFoundByFindResourceA) {
    // The paths come from build macros naming files made by tamzo-pack from TAMZO_PACK_MEDIA.
    PackedQuiz quiz(TAMZO_PACKED_IMAGES);
    ASSERT_TRUE(quiz.loaded()) << TAMZO_PACKED_IMAGES << " error " << GetLastError();
    const std::string media = TAMZO_PACK_MEDIA;
    struct Case {
        LPCSTR type;
        int id;
        std::vector<uint8_t> expected;  // empty: any content
    } cases[] = {
        {"PATCH", 104, {}},
        {"PATCH", 105, {}},
        {"IMG", 401, fileBytes(media + "/q1.bmp")},
        {"IMG", 10401, exchanged(fileBytes(media + "/r1.bmp"))},
        {"IMG", 402, fileBytes(media + "/q2.bmp")},
        {MAKEINTRESOURCEA(10), 403, fileBytes(media + "/q3.png")},
        {MAKEINTRESOURCEA(10), 10403, fileBytes(media + "/r3.png")},
        {"img", 401, fileBytes(media + "/q1.bmp")},  // the lookup upper-cases type names
    };
    // ASSERT stops the test at the first resource that is not found, then any resource must be
    // non-empty.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(quiz.find(c.type, c.id, bytes)) << c.id;
        EXPECT_FALSE(bytes.empty()) << c.id;
        // Only cases with known expected bytes compare content; the answer picture 10401 is
        // expected nibble-swapped, the PNG answer 10403 as is.
        if (!c.expected.empty()) {
            EXPECT_EQ(bytes, c.expected) << c.id;
        }
    }
    std::vector<uint8_t> none;
    EXPECT_FALSE(quiz.find("IMG", 403, none));  // PNG pictures live under RT_RCDATA only
    // Question 2 has a question picture, 402, but no answer picture under "IMG".
    EXPECT_FALSE(quiz.find("IMG", 10402, none));
}

TEST(PackedResources, ThePlayersOwnResourcesAreStillFound) {
    // Both the picture quiz and the sample quiz must keep the player's own dialog, icon, cursor
    // and PATCH resources after packing.
    for (const char* path : {TAMZO_PACKED_IMAGES, TAMZO_PACKED_SAMPLE}) {
        PackedQuiz quiz(path);
        ASSERT_TRUE(quiz.loaded()) << path;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(quiz.find("PATCH", 104, bytes)) << path;
        EXPECT_TRUE(quiz.find("PATCH", 105, bytes)) << path;
        EXPECT_TRUE(quiz.find(MAKEINTRESOURCEA(5), 1001, bytes)) << path;   // RT_DIALOG
        EXPECT_TRUE(quiz.find(MAKEINTRESOURCEA(5), 1002, bytes)) << path;
        EXPECT_TRUE(quiz.find(MAKEINTRESOURCEA(14), 1004, bytes)) << path;  // RT_GROUP_ICON
        EXPECT_TRUE(quiz.find(MAKEINTRESOURCEA(14), 1005, bytes)) << path;
        EXPECT_TRUE(quiz.find(MAKEINTRESOURCEA(12), 1003, bytes)) << path;  // RT_GROUP_CURSOR
    }
}

}  // namespace

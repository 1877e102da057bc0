#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/native/pack/pe_fixture.h"
#include "pack/lib/pack_commands.h"
#include "pack/lib/pe_writer.h"

namespace fs = std::filesystem;

namespace {

class PackCommands : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tamzo-pack-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    int build(const std::string& toml, const std::string& out, bool scramble = true) {
        BuildOptions options{toml, out, TAMZO_FIXTURE_PLAYER, scramble, ""};
        return buildCommand(options, err_);
    }

    void write(const std::string& name, const std::string& text) { std::ofstream(path(name)) << text; }

    fs::path dir_;
    std::ostringstream err_;
};

struct QuizParts {
    std::vector<ResourceEntry> resources;
    std::array<uint8_t, kPackLinkBlockBytes> link{};
};

QuizParts partsOf(const std::string& exe) {
    QuizParts parts;
    PeImage image;
    std::string problem;
    EXPECT_TRUE(readPeImage(readBytes(exe), image, problem)) << exe << ": " << problem;
    EXPECT_TRUE(readResources(image, parts.resources, problem)) << problem;
    EXPECT_TRUE(readLinkSection(image, parts.link, problem)) << problem;
    return parts;
}

TEST_F(PackCommands, BuildUnpackBuildGivesTheSameBlocksAndMedia) {
    for (bool scramble : {true, false}) {
        std::string first = path("first.exe"), second = path("second.exe"),
                    unpacked = path(scramble ? "unpacked-scrambled" : "unpacked");
        ASSERT_EQ(build(TAMZO_PACK_TEST_DATA "/images/quiz.toml", first, scramble), 0) << err_.str();
        ASSERT_EQ(unpackCommand(first, unpacked, err_), 0) << err_.str();
        ASSERT_EQ(build(unpacked + "/quiz.toml", second, scramble), 0) << err_.str();
        QuizParts a = partsOf(first), b = partsOf(second);
        EXPECT_EQ(a.link, b.link);
        ASSERT_EQ(a.resources.size(), b.resources.size());
        for (size_t i = 0; i < a.resources.size(); ++i) {
            EXPECT_EQ(a.resources[i].type.describe() + "/" + a.resources[i].name.describe(),
                      b.resources[i].type.describe() + "/" + b.resources[i].name.describe());
            EXPECT_EQ(a.resources[i].data, b.resources[i].data) << a.resources[i].name.describe();
        }
        EXPECT_EQ(readBytes(first), readBytes(second));
    }
}

TEST_F(PackCommands, AFailedRunLeavesNoOutputFile) {
    write("bad.toml", "titre = \"x\"\n[[question]]\nreponse = \"a|b\"\n");
    write("good.toml", "titre = \"x\"\n[[question]]\nreponse = \"Paris\"\n");
    write("not-a-player.exe", "MZ but nothing else");
    struct Case {
        const char* what;
        std::string toml;
        std::string player;
        int code;
    } cases[] = {
        {"bad quiz", path("bad.toml"), TAMZO_FIXTURE_PLAYER, 1},
        {"missing quiz", path("absent.toml"), TAMZO_FIXTURE_PLAYER, 2},
        {"bad player", path("good.toml"), path("not-a-player.exe"), 1},
        {"missing player", path("good.toml"), path("absent.exe"), 2},
    };
    for (const Case& c : cases) {
        BuildOptions options{c.toml, path("out.exe"), c.player, true, ""};
        EXPECT_EQ(buildCommand(options, err_), c.code) << c.what;
        EXPECT_FALSE(fs::exists(path("out.exe"))) << c.what;
        EXPECT_FALSE(fs::exists(path("out.exe.partiel"))) << c.what;
    }
    EXPECT_NE(err_.str().find("bad.toml: question 1, reponse: erreur:"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("not-a-player.exe: erreur:"), std::string::npos) << err_.str();
}

TEST_F(PackCommands, CheckWarnsWithoutFailingAndFailsOnErrors) {
    write("warned.toml", "titre = \"x\"\ngenre = \"audio\"\nmode_reponse = 2\n[[question]]\nreponse = \"c\xC5\x93ur\"\n");
    write("refused.toml", "titre = \"x\"\n");
    EXPECT_EQ(checkCommand(path("warned.toml"), err_), 0);
    EXPECT_NE(err_.str().find("question 1, indice: attention:"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("question 1, reponse: attention:"), std::string::npos) << err_.str();
    EXPECT_EQ(checkCommand(path("refused.toml"), err_), 1);
}

TEST_F(PackCommands, UnpackRefusesAPlayerWithoutAQuiz) {
    EXPECT_EQ(unpackCommand(TAMZO_FIXTURE_PLAYER, path("out"), err_), 1);
    EXPECT_NE(err_.str().find("PATCH 104"), std::string::npos) << err_.str();
}

}  // namespace

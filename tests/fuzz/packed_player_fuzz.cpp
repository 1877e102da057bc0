// Fuzzes tamzo-pack's executable path, as `unpack` and `build --player` take a quiz program
// from elsewhere: read the headers, the resources and the package, pack the quiz again into
// the same program, and read the output back. Whatever the input, the tool refuses it with a
// message or writes a program that holds exactly the quiz it was given.
//
// Seeds: the samples and the test quiz packed into the stand-in player at build time.
// Long runs (tests/fuzz/README.md): twice 31 minutes clean at nice 10, 657,750 and then
// 1,169,656 executions, with
//   packed_player_fuzz -max_total_time=1860 -timeout=10 -rss_limit_mb=2048 corpus/packed_player_fuzz
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pack/lib/packed_player.h"
#include "pack/lib/quiz_media.h"

namespace {

void check(bool condition, const char* what, const std::string& problem = "") {
    if (condition) return;
    std::fprintf(stderr, "packed_player_fuzz: %s (%s)\n", what, problem.c_str());
    std::abort();
}

// The quiz packed when the input holds none: one text question.
QuizModel smallQuiz() {
    QuizModel quiz;
    quiz.title = "Titre";
    quiz.questions = {{{"Paris"}, "Capitale ?", "", "", "", "", ""}};
    quiz.codes = {"Bravo"};
    return quiz;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PeImage image;
    std::vector<ResourceEntry> resources;
    std::string problem;
    if (!readPeImage(std::vector<uint8_t>(data, data + size), image, problem) ||
        !readResources(image, resources, problem))
        return 0;
    QuizModel quiz;
    CompressedPackage package;
    // A quiz is packed again as build would pack it: only with 1 to 96 questions.
    bool carriesQuiz = readPackedQuiz(image, resources, quiz, problem) && !quiz.questions.empty() &&
                       quiz.questions.size() <= kPackMaxQuestions && compressPackage(quiz, true, package, problem);
    if (!carriesQuiz) check(compressPackage(smallQuiz(), true, package, problem), "the small quiz packs", problem);
    std::vector<ResourceEntry> media;
    for (const ResourceEntry& e : resources)
        if (isQuizResource(e) && !(e.type == ResourceName::string("PATCH"))) media.push_back(e);

    std::vector<uint8_t> out;
    if (!packPlayer(image, media, package, out, problem)) {
        check(out.empty() && !problem.empty(), "a refusal leaves no output and says why");
        return 0;
    }
    // The output reads back whole, as the same package.
    PeImage packed;
    std::vector<ResourceEntry> packedResources;
    QuizModel again;
    CompressedPackage repacked;
    check(readPeImage(out, packed, problem) && readResources(packed, packedResources, problem), "output reads back", problem);
    check(readPackedQuiz(packed, packedResources, again, problem), "output holds the quiz", problem);
    check(compressPackage(again, true, repacked, problem), "the quiz read back packs", problem);
    check(repacked.questions == package.questions && repacked.codes == package.codes && repacked.link == package.link,
          "the quiz read back is the quiz packed");
    return 0;
}

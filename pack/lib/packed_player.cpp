/*
 * Puts a compressed quiz and its media into a copy of a player program and checks the result, and
 * also takes a quiz back out of a packed one. packPlayer drops the player's quiz resources, adds
 * the PATCH blocks and media, records a summary of each resource and has rebuildPlayer write the
 * file. It then hands the file to verifyPackedPlayer, which reads it again through readPeImage,
 * checkSectionLayout, readResources and readLinkSection and compares the result. readPackedQuiz
 * goes the other way, from an image's resources through the block readers.
 */
#include "pack/lib/packed_player.h"

#include <algorithm>
#include <tuple>

#include "core/quiz/package_parse.h"
#include "pack/lib/pe_writer.h"
#include "pack/lib/quiz_media.h"

namespace {

const ResourceName kPatchType = ResourceName::string("PATCH");

bool refuse(std::string& problem, const std::string& why) {
    problem = why;
    return false;
}

// Returns the first PATCH resource with that numeric name; language plays no part in the match.
const ResourceEntry* findPatch(const std::vector<ResourceEntry>& resources, uint16_t id) {
    for (const ResourceEntry& e : resources)
        if (e.type == kPatchType && e.name == ResourceName::number(id)) return &e;
    return nullptr;
}

ResourceEntry patchResource(uint16_t id, std::vector<uint8_t> data) {
    return {kPatchType, ResourceName::number(id), 0, 0, std::move(data)};
}

// The loader maps every section at its address; two that share memory, or one past the
// size of image, make a program that does not start.
bool checkSectionLayout(const std::vector<uint8_t>& file, const PeImage& image, std::string& problem) {
    // The size of image must be a non-zero multiple of the section alignment. Sections are then
    // walked in address order, and each must start at or after the aligned end of the one before.
    // For example, with alignment 0x1000, a section at 0x1000 of 0x200 bytes ends at 0x2000, so
    // the next may not start earlier. No aligned end may pass the size of image.
    uint32_t sizeOfImage = readLe32(file, image.optionalOffset + kOptSizeOfImage);
    if (sizeOfImage == 0 || sizeOfImage % image.sectionAlignment != 0)
        return refuse(problem, "taille de l'image en memoire invalide");
    std::vector<PeSection> byAddress = image.sections;
    std::sort(byAddress.begin(), byAddress.end(),
              [](const PeSection& a, const PeSection& b) { return a.virtualAddress < b.virtualAddress; });
    uint64_t previousEnd = 0;
    for (const PeSection& s : byAddress) {
        if (s.virtualAddress < previousEnd) return refuse(problem, "sections " + s.name + " superposees en memoire");
        previousEnd = alignUp64(sectionVirtualEnd(s), image.sectionAlignment);
        if (previousEnd > sizeOfImage) return refuse(problem, "section " + s.name + " au-dela de la taille de l'image");
    }
    // The checksum stored in the header must equal the one peChecksum computes over the file.
    if (readLe32(file, image.optionalOffset + kOptCheckSum) != peChecksum(file, image.optionalOffset + kOptCheckSum))
        return refuse(problem, "somme de controle fausse");
    return true;
}

bool sameSummary(const ResourceSummary& a, const ResourceSummary& b) {
    return a.type == b.type && a.name == b.name && a.language == b.language && a.codePage == b.codePage &&
           a.size == b.size && a.hash == b.hash;
}

// Stable, so resources with equal type, name and language keep their relative order.
void sortSummaries(std::vector<ResourceSummary>& summaries) {
    std::stable_sort(summaries.begin(), summaries.end(), [](const ResourceSummary& a, const ResourceSummary& b) {
        return std::tie(a.type, a.name, a.language) < std::tie(b.type, b.name, b.language);
    });
}

}  // namespace

ResourceSummary summaryOf(const ResourceEntry& e) {
    // FNV-1a over the data: start from the offset basis, then for each byte xor it in and multiply
    // by the prime.
    uint64_t hash = 14695981039346656037u;
    for (uint8_t b : e.data) hash = (hash ^ b) * 1099511628211u;
    return {e.type, e.name, e.language, e.codePage, e.data.size(), hash};
}

bool verifyPackedPlayer(std::vector<uint8_t>& file, std::vector<ResourceSummary> expected,
                        const std::array<uint8_t, kPackLinkBlockBytes>& link, std::string& problem) {
    PeImage image;
    std::vector<ResourceSummary> found;
    std::array<uint8_t, kPackLinkBlockBytes> foundLink{};
    std::string why;
    // readPeImage takes the bytes, and afterwards they sit in image.file whatever the outcome.
    // They are moved back to the caller below, so file still holds them on a refusal. The layout
    // is checked only once the headers have been read.
    bool read = readPeImage(std::move(file), image, why) && checkSectionLayout(image.file, image, why);
    if (read) {
        std::vector<ResourceEntry> resources;
        read = readResources(image, resources, why) && readLinkSection(image, foundLink, why);
        for (const ResourceEntry& e : resources) found.push_back(summaryOf(e));
    }
    file = std::move(image.file);
    if (!read) return refuse(problem, "le programme produit est illisible (" + why + "): lecteur refuse");
    sortSummaries(expected);  // the tree stores them sorted, as the loader's search needs
    // Sizes are compared first because three-iterator std::equal reads as many expected entries as
    // there are found ones.
    bool same = found.size() == expected.size() &&
                std::equal(found.begin(), found.end(), expected.begin(), sameSummary) && foundLink == link;
    return same || refuse(problem, "le programme produit ne relit pas le quiz ecrit: lecteur refuse");
}

bool packPlayer(const PeImage& player, std::vector<ResourceEntry> media, const CompressedPackage& package,
                std::vector<uint8_t>& out, std::string& problem) {
    // Resources that isQuizResource accepts are dropped, so any quiz the player already held is
    // not mixed in with the new one.
    std::vector<ResourceEntry> resources;
    if (!readResources(player, resources, problem)) return false;
    std::vector<ResourceEntry> kept;
    for (ResourceEntry& e : resources)
        if (!isQuizResource(e)) kept.push_back(std::move(e));
    putResource(kept, patchResource(kQuestionBlockId, package.questions));
    putResource(kept, patchResource(kCodeBlockId, package.codes));
    for (ResourceEntry& e : media) putResource(kept, std::move(e));
    media.clear();
    // Summaries are taken before kept is moved into rebuildPlayer, so the read-back needs no
    // second copy of the media.
    std::vector<ResourceSummary> expected;
    for (const ResourceEntry& e : kept) expected.push_back(summaryOf(e));
    // The media are moved into the new file and released as they are copied.
    if (!rebuildPlayer(player, std::move(kept), package.link, out, problem)) return false;
    // A written file that does not read back as expected is discarded, so out is empty after a
    // failed read-back.
    if (verifyPackedPlayer(out, std::move(expected), package.link, problem)) return true;
    out.clear();
    return false;
}

bool readPackedQuiz(const PeImage& image, const std::vector<ResourceEntry>& resources, QuizModel& quiz,
                    std::string& problem, LinkBlockSource* linkSource) {
    std::array<uint8_t, kPackLinkBlockBytes> link{};
    // Both PATCH blocks must be present before anything is parsed.
    const ResourceEntry* questions = findPatch(resources, kQuestionBlockId);
    const ResourceEntry* codes = findPatch(resources, kCodeBlockId);
    if (!questions || !codes) return refuse(problem, "pas de quiz dans ce programme (PATCH 104 ou 105 absent)");
    bool scrambled = false;
    LinkBlockSource source = findLinkBlock(image, link);
    if (linkSource) *linkSource = source;
    // The question block must come before the code block, because it sets scrambled, which
    // readCodeBlock needs. The link block fills the same model first, and the first failure stops
    // the chain with its message.
    return readLinkBlock(link.data(), link.size(), quiz, problem) &&
           readQuestionBlock(questions->data, quiz, scrambled, problem) &&
           readCodeBlock(codes->data, scrambled, quiz, problem);
}

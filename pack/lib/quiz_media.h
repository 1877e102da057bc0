#pragma once
// The quiz's pictures and clips as resources of the player: question picture or clip n under
// "IMG" 400 + n, answer picture n under "IMG" 10400 + n with the two 4-bit halves of every
// byte exchanged; PNG pictures under RT_RCDATA with the same ids, unexchanged, where the
// player's PNG decoder looks for them.
#include <cstdint>
#include <string>
#include <vector>

#include "pack/lib/diagnostics.h"
#include "pack/lib/output_files.h"
#include "pack/lib/picture_policy.h"
#include "pack/lib/quiz_model.h"
#include "pack/lib/resource_tree.h"

constexpr uint16_t kQuestionMediaBase = 400;
// All media together, checked as each file is added, before it is read. With the player
// (kMaxPlayerFile) the quiz program stays within what unpack and html read (kMaxInputFile),
// and the tool holds it at most twice.
constexpr uintmax_t kMaxMediaTotal = 200u * 1024 * 1024;
constexpr uint16_t kAnswerPictureBase = 10400;


// One picture of the build's summary: its size before and after.
struct PictureSummary {
    int question = 0;
    const char* field = "";
    std::string path;
    size_t bytesBefore = 0, bytesAfter = 0;
    int widthBefore = 0, heightBefore = 0, width = 0, height = 0;
    std::string what;  // empty when stored as it is
};

// Checks the media files the questions name (paths relative to baseDir): a missing or
// unreadable file is an error; a kind without its media, media the quiz never shows and
// formats the player will not recognise are warned about. Pictures are read whole: damaged
// ones, ones too large to prepare and kinds nothing here reads are errors, the ones the player
// would not show or would show turned are named, with what the build does about them.
void checkMediaFiles(const QuizModel& quiz, const std::string& baseDir, Diagnostics& diags,
                     PicturePolicy policy = PicturePolicy::prepare);

// The media resources of a checked quiz, pictures prepared unless the policy keeps them; the
// summary, when given, gets one line per picture.
bool mediaResources(const QuizModel& quiz, const std::string& baseDir, std::vector<ResourceEntry>& out,
                    std::string& problem, PicturePolicy policy = PicturePolicy::prepare,
                    std::vector<PictureSummary>* summary = nullptr);

// "question 3, image: photo.jpg: 4000 x 3000, 4812345 octets -> 260 x 195, 18234 octets (reduite)"
std::string summaryLine(const PictureSummary& line);
// The build's summary: one line per picture, then the totals, each starting "file: ".
void printPictureSummary(std::ostream& err, const std::string& file, const std::vector<PictureSummary>& summary);

// Whether a player resource belongs to a quiz (and is therefore dropped before packing).
bool isQuizResource(const ResourceEntry& entry);

// The media of a packed quiz as files to write, named in the model's questions.
void extractMedia(const std::vector<ResourceEntry>& resources, QuizModel& quiz, std::vector<OutputFile>& files);

// The extension the player gives a clip written for playback ("MP3", "WAV", ..., "XXX").
std::string clipExtension(const std::vector<uint8_t>& clip);

// Exchanges the two 4-bit halves of every byte; its own inverse.
void exchangeNibbles(std::vector<uint8_t>& bytes);

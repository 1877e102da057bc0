/*
 * Checks the media files a quiz names, turns them into resources of the player, and extracts them
 * again from a packed player. checkMediaFiles walks each question's three media fields through
 * kMediaFields, reading a short head or, for pictures to prepare, the whole file, and reports.
 * mediaResources makes one MediaJob per stored medium and sizes every source against its total
 * before reading. It then lets up to kPictureWorkers threads read and prepare the jobs, checks the
 * stored total, and emits resources in job order. extractMedia reverses that layout and undoes the
 * nibble exchange on answer pictures.
 */
#include "pack/lib/quiz_media.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <atomic>
#include <mutex>
#include <thread>

#include "core/media/clip_file.h"
#include "core/media/clip_format.h"
#include "pack/lib/cp1252.h"
#include "pack/lib/exif_orientation.h"
#include "pack/lib/media_file.h"
#include "pack/lib/media_paths.h"
#include "pack/lib/picture_codec.h"
#include "pack/lib/picture_format.h"
#include "pack/lib/picture_prepare.h"

namespace fs = std::filesystem;

namespace {

// The box the player shows every question and answer picture in.
constexpr int kPictureBox = 260;
// The per-file limit, applied to every medium whatever its kind and whether it is kept or
// prepared.
constexpr uintmax_t kMaxMediaBytes = 200u * 1024 * 1024;
// Pictures to prepare are read one at a time per worker and only what comes out is kept;
// their sources are bounded only so that a build ends in reasonable time.
constexpr uintmax_t kMaxPreparedSources = 2048u * 1024 * 1024;
// Two pictures are prepared at once: more would not help on two cores, and two of the
// largest decodes fit in a 32-bit tamzo-pack.exe. The editor's WebAssembly has one thread.
#if defined(__EMSCRIPTEN__)
constexpr unsigned kPictureWorkers = 1;
#else
constexpr unsigned kPictureWorkers = 2;
#endif
// Pictures above this many pixels are decoded one at a time, whatever the other worker does.
constexpr long long kLargePicturePixels = 16'000'000;
// Resource type for clips and non-PNG pictures; compared by value in findResource and
// isQuizResource.
const ResourceName kImgType = ResourceName::string("IMG");

// False for a buffer shorter than the prefix, so an empty buffer never matches.
bool startsWith(const std::vector<uint8_t>& b, std::initializer_list<uint8_t> prefix) {
    return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin());
}

PictureFormat pictureFormat(const std::vector<uint8_t>& b) { return pictureFormatOf(b.data(), b.size()); }

// PNG is recognized through pictureFormatOf, the others by their leading bytes alone; anything
// else is named "bin" when extractMedia writes it.
std::string pictureExtension(const std::vector<uint8_t>& b) {
    if (pictureFormat(b) == PictureFormat::png) return "png";
    if (startsWith(b, {0xFF, 0xD8})) return "jpg";
    if (startsWith(b, {'G', 'I', 'F'})) return "gif";
    if (startsWith(b, {'B', 'M'})) return "bmp";
    return "bin";
}

// Counts the size of an open media file into total, refusing it past the limits.
bool countMedia(const MediaFile& file, const std::string& written, uintmax_t& total, uintmax_t totalLimit,
                std::string& problem) {
    // The per-file check comes before adding, so an oversized file leaves total unchanged, while
    // one that breaks the total has already been added. Any limit other than kMaxMediaTotal gets
    // the 2 Go message.
    if (file.size() > kMaxMediaBytes) {
        problem = "fichier de plus de 200 Mo: " + written;
        return false;
    }
    total += file.size();
    if (total > totalLimit) {
        problem = (totalLimit == kMaxMediaTotal ? "les medias depassent 200 Mo au total: "
                                                : "les images depassent 2 Go au total: ") + written;
        return false;
    }
    return true;
}

// Counts the size of the file a media path names into total without reading it.
bool sizeMedia(const fs::path& folder, const std::string& written, uintmax_t& total, uintmax_t totalLimit,
               std::string& problem) {
    // Opens the file only to learn its size; no byte is read.
    MediaFile file;
    return file.open(folder, written, problem) && countMedia(file, written, total, totalLimit, problem);
}

// Reads the file a media path names (at most limit bytes), counting its whole size into
// total; refuses files past the limits without reading them. The file is opened once, and
// its size and bytes come from that open file.
bool readMedia(const fs::path& folder, const std::string& written, std::vector<uint8_t>& bytes, size_t limit,
               uintmax_t& total, std::string& problem, uintmax_t totalLimit = kMaxMediaTotal) {
    MediaFile file;
    if (!file.open(folder, written, problem) || !countMedia(file, written, total, totalLimit, problem)) return false;
    const uintmax_t size = file.size();
    // The buffer is min(size, limit): with a limit of 16 only a head is read for format checks,
    // yet the whole size is still counted.
    bytes.assign(static_cast<size_t>(std::min<uintmax_t>(size, limit)), 0);
    if (!file.read(bytes)) {
        problem = "lecture impossible: " + written;
        return false;
    }
    return true;
}

// Which media a question stores, given the kind and the answer mode.
bool usesPicture(const QuizModel& quiz) { return quiz.mode == 1; }
// Mode 1 stores pictures and modes 2 and 3 clips; an answer picture also needs an answer mode that
// shows it.
bool usesClip(const QuizModel& quiz) { return quiz.mode == 2 || quiz.mode == 3; }
bool usesAnswerPicture(const QuizModel& quiz) { return quiz.mode == 1 && answerModeShowsAnswerPicture(quiz.answerMode); }

// One row per medium a question may name; path is a member pointer into QuizQuestion, so
// checkMediaFiles handles all three fields alike.
struct MediaField {
    const char* key;
    std::string QuizQuestion::*path;
    bool (*used)(const QuizModel&);
    const char* missing;  // warning when the quiz shows this medium and the question has none
    const char* unused;   // warning when the question names a medium the quiz never shows
};

// The order of these rows sets the order of each question's diagnostics.
const MediaField kMediaFields[] = {
    {"image", &QuizQuestion::picture, usesPicture, "pas d'image: la case restera vide",
     "ignoree: seul un quiz de genre images montre des images"},
    {"clip", &QuizQuestion::clip, usesClip, "pas de clip: le bouton de lecture ne jouera rien",
     "ignore: seuls les genres audio et video ont des clips"},
    {"image_reponse", &QuizQuestion::answerPicture, usesAnswerPicture, "pas d'image de reponse: l'image restera",
     "ignoree: seul un quiz de genre images aux modes de reponse 1, 3 ou 6 la montre"},
};

// Works on a head that may be only 16 bytes long. A clip is warned about only when the player's
// rule would name it "XXX", and the message then tells whether clipFormat still recognizes it
// ("xxx" meaning not).
void warnAboutFormat(const MediaField& field, const std::vector<uint8_t>& head, int q, Diagnostics& diags) {
    if (field.path == &QuizQuestion::clip) {
        if (clipExtension(head) == "XXX") {
            const ClipFormat format = clipFormat(head.data(), head.size());
            if (std::strcmp(format.extension, "xxx") == 0)
                diags.warning(q, field.key, "format de clip non reconnu (MP3, WAV, AVI, WMV ou MPG attendu): "
                                            "le lecteur l'enregistrera en .XXX");
            else
                diags.warning(q, field.key, std::string("clip ") + format.name +
                                                ": le lecteur Windows l'enregistrera en .XXX (il attend MP3, WAV, AVI, WMV ou MPG)");
        }
    } else if (pictureFormat(head) == PictureFormat::unknown) {
        diags.warning(q, field.key, "format d'image non reconnu (JPEG, PNG, GIF ou BMP attendu)");
    }
}

// PNG goes under RT_RCDATA untouched; any other format goes under IMG, nibble-exchanged for answer
// pictures. bytes is taken by value and moved in, so the exchange works on the caller's moved
// buffer.
ResourceEntry pictureResource(uint16_t id, std::vector<uint8_t> bytes, bool exchanged) {
    ResourceEntry e;
    e.name = ResourceName::number(id);
    if (pictureFormat(bytes) == PictureFormat::png) {
        e.type = ResourceName::number(kRtRcdata);
    } else {
        e.type = kImgType;
        if (exchanged) exchangeNibbles(bytes);
    }
    e.data = std::move(bytes);
    return e;
}

// Linear search where the first match wins; returns nullptr when no entry has that type and
// numeric id.
const ResourceEntry* findResource(const std::vector<ResourceEntry>& resources, const ResourceName& type, uint16_t id) {
    for (const ResourceEntry& e : resources)
        if (e.type == type && e.name == ResourceName::number(id)) return &e;
    return nullptr;
}

// E.g. stem "image", question 7, extension "jpg" gives "image07.jpg"; numbers above 99 take three
// digits.
std::string mediaName(const char* stem, int q, const std::string& extension) {
    char numbered[32];
    std::snprintf(numbered, sizeof numbered, "%s%02d.", stem, q);
    return numbered + extension;
}

enum class MediaKind { picture, clip, answerPicture };

// path points into the quiz's question, so the quiz must outlive the jobs; bytes, problem and
// summary are filled in by whichever worker takes the job, and by no other.
struct MediaJob {
    int question;
    const char* key;
    const std::string* path;
    uint16_t id;
    MediaKind kind;
    bool keep;  // stored as read
    std::vector<uint8_t> bytes{};
    std::string problem{};
    PictureSummary summary{};
};

// Always returns false, so callers return its result directly.
bool failJob(const MediaJob& job, std::string& problem) {
    problem = "question " + std::to_string(job.question) + ", " + job.key + ": " + job.problem;
    return false;
}

// The total limit is UINTMAX_MAX because sizeMedia has already checked the totals; only the
// per-file limit still applies on this read.
void prepareJob(MediaJob& job, const fs::path& folder, std::mutex& largePictures) {
    uintmax_t unused = 0;
    if (!readMedia(folder, *job.path, job.bytes, kMaxMediaBytes, unused, job.problem, UINTMAX_MAX)) return;
    job.summary.question = job.question;
    job.summary.field = job.key;
    job.summary.path = *job.path;
    job.summary.bytesBefore = job.summary.bytesAfter = job.bytes.size();
    // Clips stop here; their summary is filled but mediaResources never lists it.
    if (job.kind == MediaKind::clip) return;
    int width = 0, height = 0, channels = 0;
    // A picture counts as large only when pictureInfo reads its size and the area exceeds
    // kLargePicturePixels; the long long product keeps it from overflowing int.
    const bool large = pictureInfo(job.bytes.data(), job.bytes.size(), width, height, channels) &&
                       static_cast<long long>(width) * height > kLargePicturePixels;
    job.summary.widthBefore = job.summary.width = width;
    job.summary.heightBefore = job.summary.height = height;
    if (job.keep) return;
    // Only large pictures take the mutex, so two large decodes never overlap while small ones run
    // beside them; the lock is released on return.
    std::unique_lock<std::mutex> lock(largePictures, std::defer_lock);
    if (large) lock.lock();
    PreparedPicture prepared;
    std::string problem;
    // On failure job.bytes still hold the source, but the problem set here makes mediaResources
    // stop at this job.
    if (!preparePicture(job.bytes, kPictureBox, kPictureBox, prepared, problem)) {
        job.problem = *job.path + ": " + problem;
        return;
    }
    job.summary.width = prepared.width;
    job.summary.height = prepared.height;
    job.summary.what = prepared.what;
    job.summary.bytesAfter = prepared.bytes.size();
    // bytesAfter was recorded just above, before the prepared bytes replace the source.
    job.bytes = std::move(prepared.bytes);
}

// Each job reads its own file; results land in the job, so the order of the work does not
// change the output.
void runJobs(std::vector<MediaJob>& jobs, const fs::path& folder) {
    // Hands out job indexes; the atomic increment gives each index to exactly one worker.
    std::atomic<size_t> next{0};
    std::mutex largePictures;
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                prepareJob(jobs[i], folder, largePictures);
            } catch (const std::bad_alloc&) {
                jobs[i].problem = *jobs[i].path + ": memoire insuffisante pour cette image";
            }
        }
    };
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread is itself a worker; with a single job or a single
    // worker, no thread is started.
    for (unsigned w = 1; w < kPictureWorkers && w < jobs.size(); ++w) workers.emplace_back(work);
    work();
    for (std::thread& t : workers) t.join();
}

// What the check says about a picture the build will prepare.
void checkPicture(const std::vector<uint8_t>& file, int q, const char* key, Diagnostics& diags) {
    // Goes through the checks in order, and every error and the first two warnings return early;
    // only the converter warning and the orientation warning can both appear.
    const PictureFormat format = pictureFormatOf(file.data(), file.size());
    if (format == PictureFormat::unknown) {
        diags.warning(q, key, "format d'image non reconnu (JPEG, PNG, GIF ou BMP attendu)");
        return;
    }
    JpegFacts jpeg;
    // Applies only when readJpegFacts succeeds and reports that the file has no end.
    if (format == PictureFormat::jpeg && readJpegFacts(file.data(), file.size(), jpeg) && !jpeg.ended) {
        diags.error(q, key, "image abimee: le fichier JPEG est coupe avant sa fin");
        return;
    }
    // Asked before decoding, so the message for an undecodable file can say why the player refuses
    // it too.
    const char* refusal = playerRefusal(file.data(), file.size());
    int width = 0, height = 0, channels = 0;
    if (format == PictureFormat::jpeg && isArithmeticJpeg(jpeg)) {
        diags.warning(q, key, kArithmeticKept);
        return;
    }
    if (!pictureInfo(file.data(), file.size(), width, height, channels)) {
        diags.error(q, key, refusal ? std::string(refusal) + ": ni le lecteur ni tamzo-pack ne savent le lire; "
                                                             "l'enregistrer en JPEG ordinaire ou en PNG"
                                    : std::string("image illisible ou abimee"));
        return;
    }
    // E.g. 8000 x 7000 = 56,000,000 pixels exceeds 50,000,000, so the error reads "au plus 50
    // millions".
    if (static_cast<long long>(width) * height > kMaxPicturePixels) {
        diags.error(q, key, "image trop grande (" + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels, au plus " + std::to_string(kMaxPicturePixels / 1000000) + " millions)");
        return;
    }
    if (refusal) diags.warning(q, key, std::string(refusal) + ": le lecteur ne l'affiche pas; build la convertit");
    // Orientation is read only from JPEG and PNG; GIF and BMP count as upright.
    const int orientation = format == PictureFormat::jpeg ? jpegOrientation(file.data(), file.size())
                            : format == PictureFormat::png ? pngOrientation(file.data(), file.size())
                                                           : kOrientationUpright;
    if (orientation != kOrientationUpright)
        diags.warning(q, key, "orientation EXIF " + std::to_string(orientation) +
                                  ": le lecteur la montrerait tournee; build la redresse");
}

}  // namespace

void exchangeNibbles(std::vector<uint8_t>& bytes) {
    // E.g. 0xA5 becomes 0x5A; applying it twice restores the bytes.
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(b << 4 | b >> 4);
}

std::string clipExtension(const std::vector<uint8_t>& c) {
    // The player's own rule, so that the tool warns about exactly the clips it would misname.
    return ::clipExtension(c.data(), c.size());
}

void checkMediaFiles(const QuizModel& quiz, const std::string& baseDir, Diagnostics& diags, PicturePolicy policy) {
    // total counts media kept as they are against kMaxMediaTotal; pictureTotal counts the sources
    // of prepared pictures against kMaxPreparedSources.
    uintmax_t total = 0, pictureTotal = 0;
    for (size_t i = 0; i < quiz.questions.size(); ++i) {
        int q = static_cast<int>(i) + 1;
        for (const MediaField& field : kMediaFields) {
            const std::string& path = quiz.questions[i].*field.path;
            bool used = field.used(quiz);
            if (path.empty()) {
                if (used) diags.warning(q, field.key, field.missing);
                continue;
            }
            // Prepared pictures count towards the quiz's size only as they come out.
            const bool prepared = used && field.path != &QuizQuestion::clip && policy == PicturePolicy::prepare;
            std::vector<uint8_t> head;
            std::string problem;
            // Prepared pictures are read whole, up to 200 Mo, since checkPicture decodes them;
            // everything else needs only a 16-byte head.
            if (!readMedia(fs::u8path(baseDir), path, head, prepared ? kMaxMediaBytes : 16, prepared ? pictureTotal : total,
                           problem, prepared ? kMaxPreparedSources : kMaxMediaTotal)) {
                diags.error(q, field.key, problem);
                continue;
            }
            // Media the quiz never shows were still opened and counted, so a missing file is an
            // error even when unused.
            if (!used)
                diags.warning(q, field.key, field.unused);
            else if (prepared)
                checkPicture(head, q, field.key, diags);
            else
                warnAboutFormat(field, head, q, diags);
        }
    }
}

bool mediaResources(const QuizModel& quiz, const std::string& baseDir, std::vector<ResourceEntry>& out,
                    std::string& problem, PicturePolicy policy, std::vector<PictureSummary>* summary) {
    std::vector<MediaJob> jobs;
    for (size_t i = 0; i < quiz.questions.size(); ++i) {
        const QuizQuestion& q = quiz.questions[i];
        const int n = static_cast<int>(i + 1);
        // Pictures follow the policy; clips are always kept as read.
        const bool keep = policy == PicturePolicy::keep;
        if (usesPicture(quiz) && !q.picture.empty())
            jobs.push_back({n, "image", &q.picture, static_cast<uint16_t>(kQuestionMediaBase + n), MediaKind::picture, keep});
        if (usesClip(quiz) && !q.clip.empty())
            jobs.push_back({n, "clip", &q.clip, static_cast<uint16_t>(kQuestionMediaBase + n), MediaKind::clip, true});
        if (usesAnswerPicture(quiz) && !q.answerPicture.empty())
            jobs.push_back({n, "image_reponse", &q.answerPicture, static_cast<uint16_t>(kAnswerPictureBase + n),
                            MediaKind::answerPicture, keep});
    }
    // Files kept as they are count towards the total before they are read; prepared pictures
    // are read one by one, and count as they come out.
    uintmax_t sourceTotal = 0, preparedSources = 0;
    // Every size is checked before any file is read, so an oversized source fails without reading
    // anything.
    for (MediaJob& job : jobs) {
        if (!sizeMedia(fs::u8path(baseDir), *job.path, job.keep ? sourceTotal : preparedSources,
                       job.keep ? kMaxMediaTotal : kMaxPreparedSources, job.problem))
            return failJob(job, problem);
    }
    runJobs(jobs, fs::u8path(baseDir));
    uintmax_t stored = 0;
    // Problems are reported in job order, whichever thread finished first; the stored total then
    // counts what is actually stored, prepared bytes included.
    for (MediaJob& job : jobs) {
        if (!job.problem.empty()) return failJob(job, problem);
        stored += job.bytes.size();
        if (stored > kMaxMediaTotal) {
            job.problem = "les medias depassent 200 Mo au total: " + *job.path;
            return failJob(job, problem);
        }
    }
    // Resources and summary lines are appended in job order; clips get no summary line.
    for (MediaJob& job : jobs) {
        if (summary && job.kind != MediaKind::clip) summary->push_back(job.summary);
        // Clips go under IMG with their bytes unchanged; pictures take their type from
        // pictureResource.
        if (job.kind == MediaKind::clip)
            out.push_back({kImgType, ResourceName::number(job.id), 0, 0, std::move(job.bytes)});
        else
            out.push_back(pictureResource(job.id, std::move(job.bytes), job.kind == MediaKind::answerPicture));
    }
    return true;
}

void printPictureSummary(std::ostream& err, const std::string& file, const std::vector<PictureSummary>& summary) {
    // Prints nothing when no picture was listed; otherwise the totals add up the bytes before and
    // after over every line.
    if (summary.empty()) return;
    size_t before = 0, after = 0;
    for (const PictureSummary& line : summary) {
        err << printableText(file) << ": " << printableText(summaryLine(line)) << '\n';
        before += line.bytesBefore;
        after += line.bytesAfter;
    }
    err << printableText(file) << ": images: " << summary.size() << ", " << before << " octets -> " << after << " octets\n";
}

// Gives three forms: kept as is when what is empty; what alone when neither size nor bytes
// changed; otherwise before -> after.
std::string summaryLine(const PictureSummary& s) {
    auto size = [](int w, int h, size_t bytes) {
        return std::to_string(w) + " x " + std::to_string(h) + ", " + std::to_string(bytes) + " octets";
    };
    std::string line = "question " + std::to_string(s.question) + ", " + s.field + ": " + s.path + ": " +
                       size(s.widthBefore, s.heightBefore, s.bytesBefore);
    if (s.what.empty()) return line + " (gardee telle quelle)";
    if (s.bytesAfter == s.bytesBefore && s.width == s.widthBefore && s.height == s.heightBefore)
        return line + " (" + s.what + ")";
    return line + " -> " + size(s.width, s.height, s.bytesAfter) + " (" + s.what + ")";
}

bool isQuizResource(const ResourceEntry& e) {
    if (e.type == kImgType || e.type == ResourceName::string("PATCH")) return true;
    if (!(e.type == ResourceName::number(kRtRcdata)) || !e.name.isNumber()) return false;
    uint16_t id = e.name.id;
    return (id > kQuestionMediaBase && id <= kQuestionMediaBase + kPackMaxQuestions) ||
           (id > kAnswerPictureBase && id <= kAnswerPictureBase + kPackMaxQuestions);
}

// For each question, a clip takes priority when IMG 400 + n exists and the quiz uses clips;
// otherwise a picture is looked up under IMG, then RT_RCDATA. Answer pictures are extracted
// whatever the mode.
void extractMedia(const std::vector<ResourceEntry>& resources, QuizModel& quiz, std::vector<OutputFile>& files) {
    const ResourceName rcdata = ResourceName::number(kRtRcdata);
    for (size_t i = 0; i < quiz.questions.size() && i < kPackMaxQuestions; ++i) {
        QuizQuestion& q = quiz.questions[i];
        int n = static_cast<int>(i) + 1;
        const ResourceEntry* media = findResource(resources, kImgType, kQuestionMediaBase + n);
        if (media && usesClip(quiz)) {
            // Named for what the clip is (a .webm stays .webm), not by the player's own rule.
            q.clip = mediaName("clip", n, clipFormat(media->data.data(), media->data.size()).extension);
            // Lowercases the whole name, the extension clipFormat returned included.
            for (char& c : q.clip) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            files.push_back({q.clip, media->data});
        } else if (usesPicture(quiz) && (media || (media = findResource(resources, rcdata, kQuestionMediaBase + n)))) {
            q.picture = mediaName("image", n, pictureExtension(media->data));
            files.push_back({q.picture, media->data});
        }
        std::vector<uint8_t> answer;
        // The IMG copy is exchanged back; the RT_RCDATA one was stored unexchanged and is taken as
        // is.
        if (const ResourceEntry* e = findResource(resources, kImgType, kAnswerPictureBase + n)) {
            answer = e->data;
            exchangeNibbles(answer);
        } else if (const ResourceEntry* png = findResource(resources, rcdata, kAnswerPictureBase + n)) {
            answer = png->data;
        } else {
            // Without an answer picture the question keeps its answer path untouched.
            continue;
        }
        q.answerPicture = mediaName("reponse", n, pictureExtension(answer));
        files.push_back({q.answerPicture, std::move(answer)});
    }
}

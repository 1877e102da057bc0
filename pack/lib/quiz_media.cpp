#include "pack/lib/quiz_media.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/media/clip_file.h"
#include "core/media/clip_format.h"
#include "pack/lib/media_file.h"
#include "pack/lib/media_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t kMaxMediaBytes = 200u * 1024 * 1024;
const ResourceName kImgType = ResourceName::string("IMG");

enum class PictureFormat { png, ole, unknown };

bool startsWith(const std::vector<uint8_t>& b, std::initializer_list<uint8_t> prefix) {
    return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin());
}

PictureFormat pictureFormat(const std::vector<uint8_t>& b) {
    if (startsWith(b, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return PictureFormat::png;
    if (startsWith(b, {0xFF, 0xD8, 0xFF}) || startsWith(b, {'G', 'I', 'F', '8'}) || startsWith(b, {'B', 'M'}))
        return PictureFormat::ole;
    return PictureFormat::unknown;
}

std::string pictureExtension(const std::vector<uint8_t>& b) {
    if (pictureFormat(b) == PictureFormat::png) return "png";
    if (startsWith(b, {0xFF, 0xD8})) return "jpg";
    if (startsWith(b, {'G', 'I', 'F'})) return "gif";
    if (startsWith(b, {'B', 'M'})) return "bmp";
    return "bin";
}

// Reads the file a media path names (at most limit bytes), counting its whole size into
// total; refuses files past the limits without reading them. The file is opened once, and
// its size and bytes come from that open file.
bool readMedia(const fs::path& folder, const std::string& written, std::vector<uint8_t>& bytes, size_t limit,
               uintmax_t& total, std::string& problem) {
    MediaFile file;
    if (!file.open(folder, written, problem)) return false;
    uintmax_t size = file.size();
    if (size > kMaxMediaBytes) {
        problem = "fichier de plus de 200 Mo: " + written;
        return false;
    }
    total += size;
    if (total > kMaxMediaTotal) {
        problem = "les medias depassent 200 Mo au total: " + written;
        return false;
    }
    bytes.assign(static_cast<size_t>(std::min<uintmax_t>(size, limit)), 0);
    if (!file.read(bytes)) {
        problem = "lecture impossible: " + written;
        return false;
    }
    return true;
}

// Which media a question stores, given the kind and the answer mode.
bool usesPicture(const QuizModel& quiz) { return quiz.mode == 1; }
bool usesClip(const QuizModel& quiz) { return quiz.mode == 2 || quiz.mode == 3; }
bool usesAnswerPicture(const QuizModel& quiz) { return quiz.mode == 1 && answerModeShowsAnswerPicture(quiz.answerMode); }

struct MediaField {
    const char* key;
    std::string QuizQuestion::*path;
    bool (*used)(const QuizModel&);
    const char* missing;  // warning when the quiz shows this medium and the question has none
    const char* unused;   // warning when the question names a medium the quiz never shows
};

const MediaField kMediaFields[] = {
    {"image", &QuizQuestion::picture, usesPicture, "pas d'image: la case restera vide",
     "ignoree: seul un quiz de genre images montre des images"},
    {"clip", &QuizQuestion::clip, usesClip, "pas de clip: le bouton de lecture ne jouera rien",
     "ignore: seuls les genres audio et video ont des clips"},
    {"image_reponse", &QuizQuestion::answerPicture, usesAnswerPicture, "pas d'image de reponse: l'image restera",
     "ignoree: seul un quiz de genre images aux modes de reponse 1, 3 ou 6 la montre"},
};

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

const ResourceEntry* findResource(const std::vector<ResourceEntry>& resources, const ResourceName& type, uint16_t id) {
    for (const ResourceEntry& e : resources)
        if (e.type == type && e.name == ResourceName::number(id)) return &e;
    return nullptr;
}

std::string mediaName(const char* stem, int q, const std::string& extension) {
    char numbered[32];
    std::snprintf(numbered, sizeof numbered, "%s%02d.", stem, q);
    return numbered + extension;
}

}  // namespace

void exchangeNibbles(std::vector<uint8_t>& bytes) {
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(b << 4 | b >> 4);
}

std::string clipExtension(const std::vector<uint8_t>& c) {
    // The player's own rule, so that the tool warns about exactly the clips it would misname.
    return ::clipExtension(c.data(), c.size());
}

void checkMediaFiles(const QuizModel& quiz, const std::string& baseDir, Diagnostics& diags) {
    uintmax_t total = 0;
    for (size_t i = 0; i < quiz.questions.size(); ++i) {
        int q = static_cast<int>(i) + 1;
        for (const MediaField& field : kMediaFields) {
            const std::string& path = quiz.questions[i].*field.path;
            bool used = field.used(quiz);
            if (path.empty()) {
                if (used) diags.warning(q, field.key, field.missing);
                continue;
            }
            std::vector<uint8_t> head;
            std::string problem;
            if (!readMedia(fs::u8path(baseDir), path, head, 16, total, problem)) {
                diags.error(q, field.key, problem);
                continue;
            }
            if (!used)
                diags.warning(q, field.key, field.unused);
            else
                warnAboutFormat(field, head, q, diags);
        }
    }
}

bool mediaResources(const QuizModel& quiz, const std::string& baseDir, std::vector<ResourceEntry>& out,
                    std::string& problem) {
    uintmax_t total = 0;
    for (size_t i = 0; i < quiz.questions.size(); ++i) {
        const QuizQuestion& q = quiz.questions[i];
        uint16_t n = static_cast<uint16_t>(i + 1);
        std::vector<uint8_t> bytes;
        auto load = [&](const std::string& path, const char* key) {
            if (readMedia(fs::u8path(baseDir), path, bytes, kMaxMediaBytes, total, problem)) return true;
            problem = "question " + std::to_string(n) + ", " + key + ": " + problem;
            return false;
        };
        if (usesPicture(quiz) && !q.picture.empty()) {
            if (!load(q.picture, "image")) return false;
            out.push_back(pictureResource(kQuestionMediaBase + n, std::move(bytes), false));
        }
        if (usesClip(quiz) && !q.clip.empty()) {
            if (!load(q.clip, "clip")) return false;
            out.push_back({kImgType, ResourceName::number(kQuestionMediaBase + n), 0, 0, std::move(bytes)});
        }
        if (usesAnswerPicture(quiz) && !q.answerPicture.empty()) {
            if (!load(q.answerPicture, "image_reponse")) return false;
            out.push_back(pictureResource(kAnswerPictureBase + n, std::move(bytes), true));
        }
    }
    return true;
}

bool isQuizResource(const ResourceEntry& e) {
    if (e.type == kImgType || e.type == ResourceName::string("PATCH")) return true;
    if (!(e.type == ResourceName::number(kRtRcdata)) || !e.name.isNumber()) return false;
    uint16_t id = e.name.id;
    return (id > kQuestionMediaBase && id <= kQuestionMediaBase + kPackMaxQuestions) ||
           (id > kAnswerPictureBase && id <= kAnswerPictureBase + kPackMaxQuestions);
}

void extractMedia(const std::vector<ResourceEntry>& resources, QuizModel& quiz, std::vector<OutputFile>& files) {
    const ResourceName rcdata = ResourceName::number(kRtRcdata);
    for (size_t i = 0; i < quiz.questions.size() && i < kPackMaxQuestions; ++i) {
        QuizQuestion& q = quiz.questions[i];
        int n = static_cast<int>(i) + 1;
        const ResourceEntry* media = findResource(resources, kImgType, kQuestionMediaBase + n);
        if (media && usesClip(quiz)) {
            // Named for what the clip is (a .webm stays .webm), not by the player's own rule.
            q.clip = mediaName("clip", n, clipFormat(media->data.data(), media->data.size()).extension);
            for (char& c : q.clip) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            files.push_back({q.clip, media->data});
        } else if (usesPicture(quiz) && (media || (media = findResource(resources, rcdata, kQuestionMediaBase + n)))) {
            q.picture = mediaName("image", n, pictureExtension(media->data));
            files.push_back({q.picture, media->data});
        }
        std::vector<uint8_t> answer;
        if (const ResourceEntry* e = findResource(resources, kImgType, kAnswerPictureBase + n)) {
            answer = e->data;
            exchangeNibbles(answer);
        } else if (const ResourceEntry* png = findResource(resources, rcdata, kAnswerPictureBase + n)) {
            answer = png->data;
        } else {
            continue;
        }
        q.answerPicture = mediaName("reponse", n, pictureExtension(answer));
        files.push_back({q.answerPicture, std::move(answer)});
    }
}

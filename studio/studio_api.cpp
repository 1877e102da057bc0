// The C functions the quiz editor's page calls: the authoring library's own commands, run on
// the editor's in-memory file system. The page writes the quiz's media under /quiz (named as the
// quiz file names them) and the player at /player/tamzo.exe; each call writes the quiz file
// from the form's model with the library's TOML writer, so that checks and exports read
// exactly what tamzo-pack would read from that folder. Results go back as JSON text.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <new>
#include <sstream>

#include "pack/lib/html_export.h"
#include "pack/lib/output_files.h"
#include "pack/lib/pack_commands.h"
#include "pack/lib/pack_files.h"
#include "pack/lib/quiz_toml.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr char kQuizPath[] = "/quiz/quiz.toml";
constexpr char kPlayerPath[] = "/player/tamzo.exe";
constexpr char kExportFolder[] = "/export";
constexpr char kUnpackFolder[] = "/unpacked";

std::string lastResult;

// Texts from a file from elsewhere may be anything: invalid UTF-8 is replaced, never thrown.
const char* answer(const json& value) {
    lastResult = value.dump(-1, ' ', false, json::error_handler_t::replace);
    return lastResult.c_str();
}

std::string textOf(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> textsOf(const json& object, const char* key) {
    std::vector<std::string> texts;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return texts;
    for (const json& item : *it) texts.push_back(item.is_string() ? item.get<std::string>() : std::string());
    return texts;
}

// The form's model, keyed by the quiz file's own keys. The page offers only valid kinds,
// modes and colours; anything else falls back to the defaults, as a missing key would.
QuizModel modelFromJson(const json& j) {
    QuizModel m;
    m.title = textOf(j, "titre");
    m.author = textOf(j, "auteur");
    m.explanations = textOf(j, "explications");
    m.answer1Label = textOf(j, "legende_reponse1");
    m.answer2Label = textOf(j, "legende_reponse2");
    m.linkText = textOf(j, "lien");
    m.footerText = textOf(j, "pied_de_page");
    std::string kind = textOf(j, "genre");
    for (int mode = 0; mode < 4; ++mode)
        if (kind == kindName(mode)) m.mode = mode;
    if (auto it = j.find("mode_reponse"); it != j.end() && it->is_number_integer()) {
        int mode = it->get<int>();
        if (mode >= 0 && mode <= 6) m.answerMode = mode;
    }
    readBackgroundColour(textOf(j, "couleur_fond"), m);
    m.codes = textsOf(j, "codes");
    if (auto it = j.find("question"); it != j.end() && it->is_array()) {
        for (const json& item : *it) {
            if (!item.is_object()) continue;
            QuizQuestion q;
            q.answers = textsOf(item, "reponses");
            q.prompt = textOf(item, "enonce");
            q.hint = textOf(item, "indice");
            q.secondText = textOf(item, "texte2");
            q.picture = textOf(item, "image");
            q.clip = textOf(item, "clip");
            q.answerPicture = textOf(item, "image_reponse");
            m.questions.push_back(std::move(q));
        }
    }
    return m;
}

json jsonFromModel(const QuizModel& m) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", m.backRed, m.backGreen, m.backBlue);
    json questions = json::array();
    for (const QuizQuestion& q : m.questions)
        questions.push_back({{"enonce", q.prompt}, {"reponses", q.answers}, {"indice", q.hint},
                             {"texte2", q.secondText}, {"image", q.picture}, {"clip", q.clip},
                             {"image_reponse", q.answerPicture}});
    return {{"titre", m.title}, {"auteur", m.author}, {"explications", m.explanations},
            {"legende_reponse1", m.answer1Label}, {"legende_reponse2", m.answer2Label}, {"lien", m.linkText},
            {"pied_de_page", m.footerText}, {"genre", kindName(m.mode)}, {"mode_reponse", m.answerMode},
            {"couleur_fond", colour}, {"codes", m.codes}, {"question", questions}};
}

json jsonFromDiagnostics(const Diagnostics& diags) {
    json items = json::array();
    for (const Diagnostic& d : diags.items())
        items.push_back({{"question", d.question}, {"field", d.field}, {"error", d.isError}, {"message", d.message}});
    return items;
}

// Writes the quiz file of the model; the media are already under /quiz.
bool writeQuizFile(const char* modelJson, std::string& problem) {
    json j = json::parse(modelJson, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problem = "modele illisible";
        return false;
    }
    std::error_code ec;
    fs::create_directories("/quiz", ec);
    return writeFileAtomically(kQuizPath, writeQuizToml(modelFromJson(j)), problem);
}

// Runs one library call with nothing thrown past the page: a failure becomes a message.
template <typename Action>
const char* guarded(Action action) {
    try {
        return action();
    } catch (const std::bad_alloc&) {
        return answer({{"code", kExitFiles}, {"messages", "memoire insuffisante"}});
    } catch (const std::exception& e) {
        return answer({{"code", kExitFiles}, {"messages", std::string("erreur inattendue: ") + e.what()}});
    }
}

}  // namespace

extern "C" {

// The checks of tamzo-pack check on the model: {"code", "messages", "diagnostics": [{question,
// field, error, message}]}.
EMSCRIPTEN_KEEPALIVE const char* studio_check(const char* modelJson) {
    return guarded([&] {
        std::string problem;
        if (!writeQuizFile(modelJson, problem)) return answer({{"code", kExitFiles}, {"messages", problem}});
        QuizModel converted;
        Diagnostics diags("quiz.toml");
        std::ostringstream err;
        int code = loadQuiz(kQuizPath, converted, diags, err);
        return answer({{"code", code}, {"messages", err.str()}, {"diagnostics", jsonFromDiagnostics(diags)}});
    });
}

// Reads a quiz file into the form's model: {"code", "model", "diagnostics"}. Code 1 when the
// text cannot be read as a quiz at all.
EMSCRIPTEN_KEEPALIVE const char* studio_read_toml(const char* path) {
    return guarded([&] {
        std::vector<uint8_t> bytes;
        std::string problem;
        Diagnostics diags(path);
        if (!readWholeFile(path, bytes, problem, 4u * 1024 * 1024))
            return answer({{"code", kExitFiles}, {"messages", problem}, {"diagnostics", json::array()}});
        QuizModel model;
        bool ok = readQuizToml(std::string(bytes.begin(), bytes.end()), model, diags);
        json result = {{"code", ok ? 0 : kExitRefused}, {"diagnostics", jsonFromDiagnostics(diags)}};
        if (ok) result["model"] = jsonFromModel(model);
        return answer(result);
    });
}

// Exports the model: kind 0 the executable (/export/quiz.exe), 1 the page (/export/quiz.html),
// 2 the folder as unpack writes it from that executable (/export/dossier/). {"code", "messages"}.
EMSCRIPTEN_KEEPALIVE const char* studio_export(int kind, const char* modelJson) {
    return guarded([&] {
        std::string problem;
        if (!writeQuizFile(modelJson, problem)) return answer({{"code", kExitFiles}, {"messages", problem}});
        std::error_code ec;
        fs::remove_all(kExportFolder, ec);
        fs::create_directories(kExportFolder, ec);
        std::ostringstream err;
        int code = 0;
        if (kind == 1) {
            code = htmlCommand(kQuizPath, std::string(kExportFolder) + "/quiz.html", err);
        } else {
            BuildOptions options;
            options.quizPath = kQuizPath;
            options.outputPath = std::string(kExportFolder) + "/quiz.exe";
            options.playerPath = kPlayerPath;
            code = buildCommand(options, err);
            if (code == 0 && kind == 2)
                code = unpackCommand(options.outputPath, std::string(kExportFolder) + "/dossier", err);
        }
        return answer({{"code", code}, {"messages", err.str()}});
    });
}

// Takes a quiz executable apart into /unpacked, as tamzo-pack unpack does. {"code", "messages"}.
EMSCRIPTEN_KEEPALIVE const char* studio_unpack(const char* path) {
    return guarded([&] {
        std::error_code ec;
        fs::remove_all(kUnpackFolder, ec);
        std::ostringstream err;
        int code = unpackCommand(path, kUnpackFolder, err);
        return answer({{"code", code}, {"messages", err.str()}});
    });
}

}  // extern "C"

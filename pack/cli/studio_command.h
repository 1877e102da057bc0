#pragma once
// tamzo-pack studio: writes the quiz editor, one self-contained HTML file carrying the player
// it packs quizzes into.
#include <ostream>
#include <string>

int studioCommand(const std::string& playerPath, const std::string& outputPath, std::ostream& err);

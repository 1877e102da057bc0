// The editor's template of a build made without Emscripten: tamzo-pack studio then says it cannot.
#include "pack/cli/studio_template.h"

const unsigned char kStudioTemplate[] = {0};
const unsigned long kStudioTemplateSize = 0;

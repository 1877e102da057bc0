// The page template of a build made without Emscripten: tamzo-pack html then says it cannot.
#include "pack/lib/page_template.h"

const unsigned char kPageTemplate[] = {0};
const unsigned long kPageTemplateSize = 0;

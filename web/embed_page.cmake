# cmake -DPAGE= -DOUT= -P embed_page.cmake
# Writes the assembled page template into a C++ source file, as bytes, so that tamzo-pack
# carries it.
file(READ ${PAGE} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR bytes "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" hex "${hex}")
file(WRITE ${OUT} "// Generated from the assembled web page; do not edit.\n#include \"pack/lib/page_template.h\"\n\nconst unsigned char kPageTemplate[] = {\n${hex}0};\nconst unsigned long kPageTemplateSize = ${bytes};\n")

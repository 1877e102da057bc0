# cmake -DPAGE= -DOUT= [-DNAME=kPageTemplate -DHEADER=pack/lib/page_template.h] -P embed_page.cmake
# Writes an assembled page template (the quiz's page, or the editor's) into a C++ source file,
# as bytes, so that tamzo-pack carries it.
if(NOT NAME)
  set(NAME kPageTemplate)
endif()
if(NOT HEADER)
  set(HEADER pack/lib/page_template.h)
endif()
file(READ ${PAGE} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR bytes "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" hex "${hex}")
file(WRITE ${OUT} "// Generated from an assembled page; do not edit.\n#include \"${HEADER}\"\n\nconst unsigned char ${NAME}[] = {\n${hex}0};\nconst unsigned long ${NAME}Size = ${bytes};\n")

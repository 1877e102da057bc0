# cmake -DHTML= -DCSS= -DJS="a.js;b.js" -DCORE= -DOUT= -P assemble_page.cmake
# Puts the style sheet, the compiled core and the page's script into the HTML template. The
# quiz itself is put in later by tamzo-pack (the @QUIZ_...@ markers stay).
file(READ ${HTML} page)
file(READ ${CSS} css)
set(js "")
foreach(part IN LISTS JS)
  file(READ ${part} text)
  string(APPEND js "${text}\n")
endforeach()
file(READ ${CORE} core)
# Inside a script element the text "</script" would end it early.
string(REPLACE "</script" "<\\/script" core "${core}")
string(REPLACE "</script" "<\\/script" js "${js}")
string(REPLACE "/*@PAGE_CSS@*/" "${css}" page "${page}")
string(REPLACE "/*@CORE_JS@*/" "${core}" page "${page}")
string(REPLACE "/*@PAGE_JS@*/" "${js}" page "${page}")
file(WRITE ${OUT} "${page}")

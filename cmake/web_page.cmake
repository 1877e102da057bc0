# The web page template carried by tamzo-pack. With Emscripten present, the wasm build of this
# same source tree (what the wasm preset builds) runs as an external project and its page is
# written into a C++ source; without it (and in the tools-only build that packs the samples)
# tamzo-pack carries no page and its html command says so.
# Sets TAMZO_PAGE_TEMPLATE_SOURCE and, when the page is built, TAMZO_WEB_CORE (the core's .js).
find_program(TAMZO_EMXX em++)
set(TAMZO_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT TAMZO_EMXX OR NOT EXISTS ${TAMZO_EMSCRIPTEN_TOOLCHAIN} OR TAMZO_TOOLS_ONLY)
  set(TAMZO_PAGE_TEMPLATE_SOURCE ${PROJECT_SOURCE_DIR}/pack/lib/page_template_none.cpp)
  set(TAMZO_WEB_CORE "" CACHE INTERNAL "")
  return()
endif()

include(ExternalProject)
set(web_dir ${CMAKE_BINARY_DIR}/web-page)
set(page ${web_dir}/web/tamzo-page.html)
set(TAMZO_WEB_CORE ${web_dir}/web/tamzo-core.js CACHE INTERNAL "the WebAssembly core for the node tests")
# Debian's Emscripten runs its JavaScript passes with the system node, which finds acorn there.
set(em_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
ExternalProject_Add(tamzo_web_page
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${web_dir}
  CMAKE_COMMAND ${em_env} ${CMAKE_COMMAND}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${TAMZO_EMSCRIPTEN_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release -DTAMZO_TESTS=OFF
  BUILD_COMMAND ${em_env} ${CMAKE_COMMAND} --build <BINARY_DIR> -j 2
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${page} ${TAMZO_WEB_CORE})

set(TAMZO_PAGE_TEMPLATE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/page_template.cpp)
add_custom_command(
  OUTPUT ${TAMZO_PAGE_TEMPLATE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DOUT=${TAMZO_PAGE_TEMPLATE_SOURCE} -P ${PROJECT_SOURCE_DIR}/web/embed_page.cmake
  DEPENDS tamzo_web_page ${page} ${PROJECT_SOURCE_DIR}/web/embed_page.cmake
  COMMENT "Putting the web page into tamzo-pack"
  VERBATIM)
# tamzo_pack_lib is declared in pack/lib; it learns of the generated source this way.
add_custom_target(tamzo_page_template DEPENDS ${TAMZO_PAGE_TEMPLATE_SOURCE})
set_source_files_properties(${TAMZO_PAGE_TEMPLATE_SOURCE} TARGET_DIRECTORY tamzo_pack_lib PROPERTIES GENERATED ON)

# The pages carried by tamzo-pack: the quiz's web page template and the quiz editor's. With
# Emscripten present, the wasm build of this same source tree (what the wasm preset builds) runs
# as an external project and both pages are written into C++ sources; without it (and in the
# tools-only build, unless TAMZO_TOOLS_WITH_PAGES) tamzo-pack carries neither and its html and
# studio commands say so. Inside the wasm build itself, the authoring library (compiled for the
# editor) carries the page that same build assembles.
# Sets TAMZO_PAGE_TEMPLATE_SOURCE, TAMZO_STUDIO_TEMPLATE_SOURCE and, when the pages are built,
# TAMZO_WEB_CORE (the core's .js) and TAMZO_STUDIO_CORE (the editor's).
set(embed_script ${PROJECT_SOURCE_DIR}/web/embed_page.cmake)
if(EMSCRIPTEN)
  set(TAMZO_PAGE_TEMPLATE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/page_template.cpp)
  set(page ${CMAKE_BINARY_DIR}/web/tamzo-page.html)
  add_custom_command(
    OUTPUT ${TAMZO_PAGE_TEMPLATE_SOURCE}
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DOUT=${TAMZO_PAGE_TEMPLATE_SOURCE} -P ${embed_script}
    DEPENDS tamzo_page ${page} ${embed_script}
    COMMENT "Putting the web page into the editor's authoring library"
    VERBATIM)
  add_custom_target(tamzo_page_template DEPENDS ${TAMZO_PAGE_TEMPLATE_SOURCE})
  return()
endif()

find_program(TAMZO_EMXX em++)
set(TAMZO_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(TAMZO_STUDIO_TEMPLATE_SOURCE ${PROJECT_SOURCE_DIR}/pack/cli/studio_template_none.cpp)
set(TAMZO_STUDIO_CORE "" CACHE INTERNAL "")
if(NOT TAMZO_EMXX OR NOT EXISTS ${TAMZO_EMSCRIPTEN_TOOLCHAIN} OR (TAMZO_TOOLS_ONLY AND NOT TAMZO_TOOLS_WITH_PAGES))
  set(TAMZO_PAGE_TEMPLATE_SOURCE ${PROJECT_SOURCE_DIR}/pack/lib/page_template_none.cpp)
  set(TAMZO_WEB_CORE "" CACHE INTERNAL "")
  return()
endif()
# The editor needs its zip library from npm (scripts/setup.sh installs it); without it the page
# is still built and tamzo-pack studio says the editor is missing.
include(${PROJECT_SOURCE_DIR}/studio/zip_library.cmake)

include(ExternalProject)
set(web_dir ${CMAKE_BINARY_DIR}/web-page)
set(page ${web_dir}/web/tamzo-page.html)
set(studio ${web_dir}/studio/tamzo-studio-template.html)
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
  BUILD_BYPRODUCTS ${page} ${TAMZO_WEB_CORE} ${studio})

set(TAMZO_PAGE_TEMPLATE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/page_template.cpp)
add_custom_command(
  OUTPUT ${TAMZO_PAGE_TEMPLATE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DOUT=${TAMZO_PAGE_TEMPLATE_SOURCE} -P ${embed_script}
  DEPENDS tamzo_web_page ${page} ${embed_script}
  COMMENT "Putting the web page into tamzo-pack"
  VERBATIM)
# tamzo_pack_lib is declared in pack/lib; it learns of the generated source this way.
add_custom_target(tamzo_page_template DEPENDS ${TAMZO_PAGE_TEMPLATE_SOURCE})
set_source_files_properties(${TAMZO_PAGE_TEMPLATE_SOURCE} TARGET_DIRECTORY tamzo_pack_lib PROPERTIES GENERATED ON)

# The editor's page goes into the command line only (pack/cli declares tamzo-pack).
if(NOT TAMZO_STUDIO_ZIP_LIBRARY)
  return()
endif()
set(TAMZO_STUDIO_CORE ${web_dir}/studio/tamzo-studio-core.js CACHE INTERNAL "the editor's WebAssembly library")
set(TAMZO_STUDIO_TEMPLATE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/studio_template.cpp)
add_custom_command(
  OUTPUT ${TAMZO_STUDIO_TEMPLATE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${studio} -DOUT=${TAMZO_STUDIO_TEMPLATE_SOURCE} -DNAME=kStudioTemplate
          -DHEADER=pack/cli/studio_template.h -P ${embed_script}
  DEPENDS tamzo_web_page ${studio} ${embed_script}
  COMMENT "Putting the quiz editor into tamzo-pack"
  VERBATIM)
add_custom_target(tamzo_studio_template DEPENDS ${TAMZO_STUDIO_TEMPLATE_SOURCE})

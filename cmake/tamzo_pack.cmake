# Packing quizzes in the cross build. tamzo-pack must run on the build machine, so the
# Windows tree builds a native copy of it as an external project of this same source tree
# (tools only: no tests, no sanitizers, but with the pages when Emscripten is there, so that it
# writes the quiz editor too), then packs with it.
include(ExternalProject)

set(TAMZO_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
set(TAMZO_HOST_PACK ${TAMZO_HOST_TOOLS_DIR}/pack/cli/tamzo-pack CACHE INTERNAL "tamzo-pack for the build machine")

ExternalProject_Add(tamzo_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${TAMZO_HOST_TOOLS_DIR}
  CMAKE_ARGS -DTAMZO_TOOLS_ONLY=ON -DTAMZO_TOOLS_WITH_PAGES=ON -DTAMZO_TESTS=OFF -DTAMZO_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target tamzo-pack -j 2
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${TAMZO_HOST_PACK})

# tamzo_pack_quiz(target toml output [extra tamzo-pack options...])
# Packs the quiz described by `toml` with the player into `output`; the target builds with
# ALL. The media the quiz names are tracked through a depfile.
function(tamzo_pack_quiz target toml output)
  get_filename_component(out_dir ${output} DIRECTORY)
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${target}.d)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${TAMZO_HOST_PACK} build ${toml} -o ${output} --player $<TARGET_FILE:tamzo> --depfile ${depfile} ${ARGN}
    DEPENDS ${toml} tamzo tamzo_host_tools ${TAMZO_HOST_PACK}
    DEPFILE ${depfile}
    COMMENT "Packing ${toml}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

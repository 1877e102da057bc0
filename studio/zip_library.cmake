# The editor's zip library, fflate, from npm (studio/package-lock.json; scripts/setup.sh installs
# it). Sets TAMZO_STUDIO_ZIP_LIBRARY to its browser build, or to nothing with a warning: the
# editor is then left out of the build.
set(TAMZO_STUDIO_ZIP_LIBRARY ${PROJECT_SOURCE_DIR}/studio/node_modules/fflate/umd/index.js)
if(NOT EXISTS ${TAMZO_STUDIO_ZIP_LIBRARY})
  message(WARNING "studio/node_modules/fflate is missing (run scripts/setup.sh): the quiz editor is not built")
  set(TAMZO_STUDIO_ZIP_LIBRARY "")
endif()

# Tests of the inflater and the PNG decoder's core. libpng and zlib serve as references only.
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
set(pngsuite_dir ${PROJECT_SOURCE_DIR}/tests/data/pngsuite)

function(tamzo_png_test name)
  tamzo_native_test(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE PNG::PNG ZLIB::ZLIB)
  target_compile_definitions(${name} PRIVATE TAMZO_PNGSUITE_DIR="${pngsuite_dir}")
endfunction()

tamzo_png_test(inflate_test inflate_test.cpp)
tamzo_png_test(png_conformance_test png_conformance_test.cpp)
tamzo_png_test(png_core_test png_core_test.cpp)
tamzo_png_test(png_malformed_test png_malformed_test.cpp)
tamzo_native_test(picture_fit_size_test picture_fit_size_test.cpp)

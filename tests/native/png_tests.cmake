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
tamzo_native_test(inflate_table_test inflate_table_test.cpp)
tamzo_png_test(png_conformance_test png_conformance_test.cpp)
tamzo_png_test(png_core_test png_core_test.cpp)
tamzo_png_test(png_malformed_test png_malformed_test.cpp)
tamzo_native_test(picture_fit_size_test picture_fit_size_test.cpp)

# The same tests over the inflater's fast loop for 32-bit processors, which the player runs
# (this build's own processor takes the 64-bit loop).
set(narrow_inflater ${PROJECT_SOURCE_DIR}/core/media/inflate.cpp ${PROJECT_SOURCE_DIR}/core/media/inflate_huffman.cpp)
foreach(name inflate png_conformance png_malformed)
  tamzo_png_test(${name}_narrow_test ${name}_test.cpp ${narrow_inflater})
  target_compile_definitions(${name}_narrow_test PRIVATE TAMZO_INFLATE_NARROW)
endforeach()

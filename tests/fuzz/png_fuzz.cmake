# The PNG decoder's fuzz targets. The decoder starts from the PNG suite; the inflater from a
# few zlib streams of every block kind, made with Python's zlib at configure time.
find_package(ZLIB REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
tamzo_fuzz_target(png_decode_fuzz png_decode_fuzz.cpp)
tamzo_fuzz_target(inflate_fuzz inflate_fuzz.cpp)
target_link_libraries(inflate_fuzz PRIVATE ZLIB::ZLIB)
# The inflater's fast loop for 32-bit processors (the player's), on this 64-bit build.
tamzo_fuzz_target(inflate_narrow_fuzz inflate_fuzz.cpp ${PROJECT_SOURCE_DIR}/core/media/inflate.cpp
                  ${PROJECT_SOURCE_DIR}/core/media/inflate_huffman.cpp)
target_compile_definitions(inflate_narrow_fuzz PRIVATE TAMZO_INFLATE_NARROW)
target_link_libraries(inflate_narrow_fuzz PRIVATE ZLIB::ZLIB)

file(GLOB pngsuite_seeds ${PROJECT_SOURCE_DIR}/tests/data/pngsuite/*.png)
file(COPY ${pngsuite_seeds} DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/corpus/png_decode_fuzz)
execute_process(COMMAND ${Python3_EXECUTABLE} -c [[
import sys, zlib
text = b"quiz image question answer " * 40 + bytes(range(256))
for level in (0, 1, 9):
    for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FIXED):
        c = zlib.compressobj(level, zlib.DEFLATED, 15, 9, strategy)
        open(f"{sys.argv[1]}/seed_{level}_{strategy}", "wb").write(b"\x05" + c.compress(text) + c.flush())
]] ${CMAKE_CURRENT_BINARY_DIR}/corpus/inflate_fuzz)

# The picture loader and the PNG decoder under Wine, with test pictures carried as resources
# of the test programs themselves.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(picture_dir ${CMAKE_CURRENT_BINARY_DIR}/pictures)
set(picture_files ${picture_dir}/photo.jpg ${picture_dir}/photo_exchanged.bin ${picture_dir}/photo_no_scan.jpg
    ${picture_dir}/picture45x50.png ${picture_dir}/bad_deflate.png ${picture_dir}/bad_filter.png
    ${picture_dir}/not_a_picture.bin ${picture_dir}/rgb1x1.png ${picture_dir}/grey2.png
    ${picture_dir}/rgba2x1.png)
set(picture_script ${CMAKE_CURRENT_SOURCE_DIR}/pictures/make_test_pictures.py)
add_custom_command(
  OUTPUT ${picture_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${picture_dir}
  COMMAND Python3::Interpreter ${picture_script} ${picture_dir}
  DEPENDS ${picture_script}
  COMMENT "Writing the test pictures")
add_custom_target(tamzo_test_pictures DEPENDS ${picture_files})

add_library(tamzo_test_pictures_rc OBJECT pictures/picture_test.rc)
add_dependencies(tamzo_test_pictures_rc tamzo_test_pictures)
target_include_directories(tamzo_test_pictures_rc PRIVATE ${picture_dir} ${CMAKE_CURRENT_SOURCE_DIR}/pictures)
set_source_files_properties(pictures/picture_test.rc PROPERTIES OBJECT_DEPENDS "${picture_files}")

foreach(name png_decoder_test picture_loader_test)
  tamzo_win32_test(${name} ${name}.cpp message_box_watch.cpp $<TARGET_OBJECTS:tamzo_test_pictures_rc>)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/pictures)
endforeach()

# A 30-question picture grid: every picture in its box once the panel is built.
add_library(tamzo_test_large_grid_rc OBJECT pictures/large_grid.rc)
add_dependencies(tamzo_test_large_grid_rc tamzo_test_pictures)
target_include_directories(tamzo_test_large_grid_rc PRIVATE ${picture_dir})
set_source_files_properties(pictures/large_grid.rc PROPERTIES OBJECT_DEPENDS "${picture_files}")

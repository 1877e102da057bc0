# The media host and the row players in-process under Wine: the real media player control,
# with the sample audio quiz's clips carried as resources of the test program.
add_library(tamzo_test_clips_rc OBJECT media/media_clips.rc)
target_include_directories(tamzo_test_clips_rc PRIVATE ${PROJECT_SOURCE_DIR}/samples/audio/clips)
file(GLOB clip_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/audio/clips/*)
set_source_files_properties(media/media_clips.rc PROPERTIES OBJECT_DEPENDS "${clip_files}")

tamzo_win32_test(media_player_test media/media_player_test.cpp $<TARGET_OBJECTS:tamzo_test_clips_rc>)

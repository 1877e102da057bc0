# The media host and the row players in-process under Wine: the real media player control,
# with the sample audio quiz's clips carried as resources of the test program.
add_library(tamzo_test_clips_rc OBJECT media/media_clips.rc)
target_include_directories(tamzo_test_clips_rc PRIVATE ${PROJECT_SOURCE_DIR}/samples/audio/clips)
file(GLOB clip_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/audio/clips/*)
set_source_files_properties(media/media_clips.rc PROPERTIES OBJECT_DEPENDS "${clip_files}")

tamzo_win32_test(media_player_test media/media_player_test.cpp $<TARGET_OBJECTS:tamzo_test_clips_rc>)

# What is heard and seen: the same clips and the sample video quiz's, plus a 30-second tone
# (made by sox at build time) that only the stop button can end within the tests' waits,
# recorded from the null output's monitor, and a red video with a tone (made by ffmpeg; Wine's
# control runs only clips with sound).
set(tone_clip ${CMAKE_CURRENT_BINARY_DIR}/media/tone30.wav)
set(red_clip ${CMAKE_CURRENT_BINARY_DIR}/media/red_tone.avi)
add_custom_command(OUTPUT ${tone_clip} ${red_clip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/media
  COMMAND sox -n -r 8000 -c 1 -b 16 ${tone_clip} synth 30 sine 440 vol 0.5
  COMMAND ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=0xFF0000:s=160x120:d=10:r=10
          -f lavfi -i sine=f=440:d=10:r=8000 -shortest -c:v mpeg4 -c:a pcm_s16le -fflags +bitexact
          -flags:v +bitexact -flags:a +bitexact ${red_clip}
  VERBATIM)
add_custom_target(tamzo_test_tone DEPENDS ${tone_clip} ${red_clip})
add_library(tamzo_test_tone_rc OBJECT media/clip_sound.rc)
add_dependencies(tamzo_test_tone_rc tamzo_test_tone)
target_include_directories(tamzo_test_tone_rc PRIVATE ${PROJECT_SOURCE_DIR}/samples/audio/clips
                           ${PROJECT_SOURCE_DIR}/samples/video/clips ${CMAKE_CURRENT_BINARY_DIR}/media)
file(GLOB video_clip_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/video/clips/*)
set_source_files_properties(media/clip_sound.rc PROPERTIES
                            OBJECT_DEPENDS "${clip_files};${video_clip_files};${tone_clip};${red_clip}")
tamzo_win32_test(clip_sound_test media/clip_sound_test.cpp media/sound_monitor.cpp
                 $<TARGET_OBJECTS:tamzo_test_tone_rc>)
target_link_libraries(clip_sound_test PRIVATE winmm)

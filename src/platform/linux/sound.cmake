# Sound: asynchronous .wav playback through the sound server.
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
target_sources(quillmere_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/QtSoundPlayer.cpp
)
target_link_libraries(quillmere_platform PUBLIC Qt6::Multimedia)

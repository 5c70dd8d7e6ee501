# The single running copy.
target_sources(quillmere_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LocalInstanceChannel.cpp
)

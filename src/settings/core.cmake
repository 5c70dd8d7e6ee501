# Saving and reading the program's files: standard C++ only.
target_sources(quillmere_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileSaver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandardFileSystem.cpp
)

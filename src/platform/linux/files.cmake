# The POSIX file operations: no Qt, so the core's tests can use them too.
add_library(quillmere_platform_files STATIC ${CMAKE_CURRENT_LIST_DIR}/PosixFileSystem.cpp)
target_link_libraries(quillmere_platform_files PUBLIC quillmere_core)

# The text form of the window placement (standard C++, shared with the Windows build).
target_sources(quillmere_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WindowPlacementText.cpp)

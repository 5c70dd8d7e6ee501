# The confirmation countdown dialog.
target_sources(quillmere_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DlgConfirmation.cpp)

# Tray icon, window placement and the message boxes; the program's icon comes with them.
qt6_add_resources(QUILLMERE_FRAME_RESOURCES ${PROJECT_SOURCE_DIR}/res/quillmere.qrc)
target_sources(quillmere_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MessageBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResizableState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrayIcon.cpp
  ${QUILLMERE_FRAME_RESOURCES}
)

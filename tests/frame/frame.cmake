# The placement text and CResizableState on the offscreen platform; the tray icon under
# Xvfb with trayer as the tray host.
find_package(Qt6 REQUIRED COMPONENTS Test)

quillmere_test(frame_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OffscreenMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowPlacementTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResizableStateTest.cpp
  LIBS quillmere_gui quillmere_fakes Qt6::Test
  LABEL unit
  TIMEOUT 120)

if(TARGET quillmere_testenv)
  quillmere_test(tray_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/TrayMain.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TrayIconTest.cpp
    LIBS quillmere_gui quillmere_testenv Qt6::Test
    LABEL integration
    TIMEOUT 180)
endif()

quillmere_test(main_frame_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OffscreenMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFrameTest.cpp
  LIBS quillmere_gui quillmere_fakes Qt6::Test
  LABEL unit
  TIMEOUT 120)

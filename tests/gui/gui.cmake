# Widget tests: one executable per subsystem on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)

quillmere_test(confirm_gui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgConfirmationTest.cpp
  LIBS quillmere_gui quillmere_fakes Qt6::Test
  TIMEOUT 120)

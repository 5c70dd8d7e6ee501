# The schedule list view inside a real main frame on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)

quillmere_test(schedule_gui_tests
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/gui/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScheduleModelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SchedulerViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScheduleFileMessagesTest.cpp
  LIBS quillmere_gui quillmere_fakes Qt6::Test
  LABEL unit
  TIMEOUT 120)

# The add/edit dialog of scheduled actions with its choice logic, and the sound player.
find_package(Qt6 REQUIRED COMPONENTS Test)

quillmere_test(schedule_dialog_tests
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/gui/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgScheduleActionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScheduleChoiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtSoundPlayerTest.cpp
  LIBS quillmere_gui quillmere_fakes Qt6::Test
  LABEL unit
  TIMEOUT 120)

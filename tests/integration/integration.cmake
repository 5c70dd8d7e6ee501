# End-to-end tests of the real program under Xvfb, private buses and python-dbusmock.
quillmere_test(end_to_end_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramUnderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartUpTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScheduleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PowerWaitTest.cpp
  LIBS quillmere_testenv Qt6::Core
  LABEL integration
  TIMEOUT 600)
target_compile_definitions(end_to_end_tests PRIVATE QUILLMERE_BINARY="$<TARGET_FILE:quillmere>")
add_dependencies(end_to_end_tests quillmere)

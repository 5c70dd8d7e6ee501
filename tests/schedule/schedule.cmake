set(QUILLMERE_SCHEDULE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleListTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleRefresherTest.cpp
)
# Kills a writer process with fork and SIGKILL: POSIX only.
if(NOT WIN32)
  list(APPEND QUILLMERE_SCHEDULE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/KilledWriterTest.cpp)
endif()
quillmere_test(schedule_tests
  SOURCES ${QUILLMERE_SCHEDULE_TEST_SOURCES}
  LIBS quillmere_fakes
  LABEL unit)

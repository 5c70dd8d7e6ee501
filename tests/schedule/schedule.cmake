set(QUILLMERE_SCHEDULE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleListTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleRefresherTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionLogFileTest.cpp
)
set(QUILLMERE_SCHEDULE_TEST_LIBS quillmere_fakes)
# Kills a writer process with fork and SIGKILL, makes FIFOs: POSIX only. The file cases
# run with the POSIX file operations as well as the standard ones there.
if(TARGET quillmere_platform_files)
  list(APPEND QUILLMERE_SCHEDULE_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/KilledWriterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PosixFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileSystemsPosix.cpp)
  list(APPEND QUILLMERE_SCHEDULE_TEST_LIBS quillmere_platform_files)
else()
  list(APPEND QUILLMERE_SCHEDULE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileSystemsStandard.cpp)
endif()
quillmere_test(schedule_tests
  SOURCES ${QUILLMERE_SCHEDULE_TEST_SOURCES}
  LIBS ${QUILLMERE_SCHEDULE_TEST_LIBS}
  LABEL unit)

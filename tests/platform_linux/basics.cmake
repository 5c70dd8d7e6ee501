# The basic Linux services: date-time text, settings store, paths, clock, system errors.
quillmere_test(platform_basics_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BasicsMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LinuxDateTimeTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtSettingsStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LinuxPathsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LinuxClockTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LinuxSystemErrorsTest.cpp
  LIBS quillmere_platform
  LABEL unit
  TIMEOUT 300)

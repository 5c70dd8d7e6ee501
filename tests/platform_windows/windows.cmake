# The Win32 implementations, run under Wine in the cross build.
quillmere_test(windows_platform_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegistrySettingsStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowsBasicsTest.cpp
  LIBS quillmere_platform_windows shell32)
set_tests_properties(windows_platform_tests PROPERTIES ENVIRONMENT "LC_ALL=en_US.UTF-8")

# One program, one CTest run per locale: LC_ALL sets Wine's user locale for the process.
quillmere_test(windows_datetime_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowsDateTimeTextTest.cpp
  LIBS quillmere_platform_windows)
set_tests_properties(windows_datetime_tests PROPERTIES
  ENVIRONMENT "LC_ALL=en_US.UTF-8;QUILLMERE_TEST_LOCALE=en_US")
foreach(locale de_DE en_GB fr_FR ja_JP el_GR)
  add_test(NAME windows_datetime_${locale} COMMAND windows_datetime_tests)
  set_tests_properties(windows_datetime_${locale} PROPERTIES LABELS unit TIMEOUT 300
    ENVIRONMENT "LC_ALL=${locale}.UTF-8;QUILLMERE_TEST_LOCALE=${locale}")
endforeach()

# Wine's server inherits the standard handles of the process that starts it and outlives
# it, so a server started by a test keeps ctest waiting on the test's output. Start it
# first, with no handles of ctest's, boot the prefix, and stop it after the last test.
# Each Wine process writes its locale's formats into the prefix's registry as it starts;
# a writer in another locale (a system process still starting after the boot, or a test
# running in parallel) can leave a starting process with the other locale's formats. So
# the start waits for the boot's stragglers and the tests take turns in the prefix.
if(CMAKE_CROSSCOMPILING AND QUILLMERE_WINE)
  find_program(QUILLMERE_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine /usr/lib64/wine
               /opt/wine-stable/bin)
  add_test(NAME wine_start COMMAND ${QUILLMERE_WINE_ENV} LC_ALL=en_US.UTF-8 /bin/sh -c
    "\"$0\" -p60 </dev/null >/dev/null 2>&1
     \"$1\" wineboot -i </dev/null >/dev/null 2>&1 || exit 1
     \"$1\" cmd /c exit </dev/null >/dev/null 2>&1 || exit 1
     sleep 1"
    ${QUILLMERE_WINESERVER} ${QUILLMERE_WINE})
  add_test(NAME wine_stop COMMAND ${QUILLMERE_WINE_ENV} /bin/sh -c "\"$0\" -k >/dev/null 2>&1 || true"
    ${QUILLMERE_WINESERVER})
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine LABELS unit TIMEOUT 300)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine LABELS unit TIMEOUT 60)
  get_property(quillmere_all_tests DIRECTORY PROPERTY TESTS)
  foreach(t IN LISTS quillmere_all_tests)
    if(NOT t MATCHES "^wine_(start|stop)$")
      set_tests_properties(${t} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wineprefix)
    endif()
  endforeach()
endif()

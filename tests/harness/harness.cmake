# quillmere_testenv: the private world of an integration test (temporary home and XDG
# folders, Xvfb, private system and session buses, python-dbusmock peers). See
# harness/TestEnvironment.h. quillmere_testenv_main is a GoogleTest main with a
# QCoreApplication, for tests that need no widgets.
find_package(Qt6 REQUIRED COMPONENTS Core DBus)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HARNESS_XCB REQUIRED IMPORTED_TARGET xcb)
add_library(quillmere_testenv STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ChildProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MockPeer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/X11Requests.cpp
)
target_include_directories(quillmere_testenv PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(quillmere_testenv PUBLIC Qt6::Core Qt6::DBus PRIVATE PkgConfig::HARNESS_XCB)

add_library(quillmere_testenv_main STATIC ${CMAKE_CURRENT_LIST_DIR}/TestMain.cpp)
target_link_libraries(quillmere_testenv_main PUBLIC Qt6::Core GTest::gtest)

quillmere_test(harness_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HarnessTest.cpp
  LIBS quillmere_testenv quillmere_testenv_main
  LABEL integration
  TIMEOUT 120)

quillmere_test(core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StringTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MomentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppSettingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppEngineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfirmationCountdownTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameLogicTest.cpp
  LIBS quillmere_fakes)

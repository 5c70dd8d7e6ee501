# CLinuxPowerSession against python-dbusmock on private buses, alone and under CAppEngine.
quillmere_test(power_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PowerSessionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PowerEngineTest.cpp
  LIBS quillmere_platform quillmere_testenv quillmere_testenv_main quillmere_fakes
  LABEL integration
  TIMEOUT 300)

include(${CMAKE_CURRENT_LIST_DIR}/schedule/core.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/frame/core.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/settings/core.cmake)

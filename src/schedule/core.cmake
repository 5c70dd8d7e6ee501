# The schedule's core: standard C++ only.
target_sources(quillmere_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlainScheduleRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleRefresher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeRemaining.cpp
)

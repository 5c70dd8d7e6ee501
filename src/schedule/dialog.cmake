# The add/edit dialog of scheduled actions (its choice logic is core: schedule/core.cmake).
target_sources(quillmere_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DlgScheduleAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleDialogs.cpp
)

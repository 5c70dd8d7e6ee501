# The schedule list view, its model and its pictures.
target_sources(quillmere_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleImages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SchedulerView.cpp
)

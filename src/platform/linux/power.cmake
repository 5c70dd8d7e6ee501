# Power and session requests over D-Bus.
target_sources(quillmere_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BusConnection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DBusErrorCodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinuxPowerSession.cpp
)

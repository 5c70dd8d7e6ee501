# quillmere_platform_windows: the Win32 implementations of the system interfaces.
add_library(quillmere_platform_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DynDll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegistrySettingsStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowsClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowsDateTimeText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowsPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowsSystemErrors.cpp
)
# Lean Windows headers, and no min/max macros to clash with the standard library.
target_compile_definitions(quillmere_platform_windows PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(quillmere_platform_windows PUBLIC quillmere_core PRIVATE advapi32 oleaut32)

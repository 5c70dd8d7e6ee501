# Installation and packages: the program with its desktop entry, icons, AppStream data, man
# page and tips on Linux (a .deb through CPack); the program, tips and texts in a .zip for
# Windows.
include(GNUInstallDirs)

set(QUILLMERE_APP_ID org.quillmere.Quillmere)
set(QUILLMERE_RELEASE_DATE 2026-12-19)
# The home page is the default of the "Product Home Page" setting; read it from there so the
# two never differ.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/settings/SettingsKeys.h _homePageLine REGEX "Setting::HomePage,.*\"https?://")
string(REGEX MATCH "\"(https?://[^\"]*)\"" _ "${_homePageLine}")
set(QUILLMERE_HOME_PAGE "${CMAKE_MATCH_1}")
if(NOT QUILLMERE_HOME_PAGE)
  message(FATAL_ERROR "The default of the Product Home Page setting was not found in SettingsKeys.h")
endif()

set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "The Quillmere developers")
set(CPACK_PACKAGE_CONTACT "The Quillmere developers <quillmere@quillmere.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shut down, restart or suspend the computer on a schedule")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QUILLMERE_HOME_PAGE}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(QUILLMERE_WITH_QT)
  set(_linux ${PROJECT_SOURCE_DIR}/res/linux)
  configure_file(${_linux}/${QUILLMERE_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${QUILLMERE_APP_ID}.metainfo.xml @ONLY)
  configure_file(${_linux}/quillmere.1.in ${PROJECT_BINARY_DIR}/quillmere.1 @ONLY)

  install(TARGETS quillmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS quillmere_program LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillmere)
  # The modules the program loads on first use, from its own folder (../lib/quillmere).
  install(TARGETS quillmere_sound quillmere_gio LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillmere)
  install(FILES ${_linux}/${QUILLMERE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_BINARY_DIR}/${QUILLMERE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_BINARY_DIR}/quillmere.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/res/Tips.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmere)
  install(FILES ${_linux}/${QUILLMERE_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/res/icons/quillmere-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${QUILLMERE_APP_ID}.png)
  endforeach()

  # The right to arm the kernel's wake alarm. Only root can grant it, and only to the real
  # file: a staged install (DESTDIR, packaging) leaves it to the package's postinst.
  install(CODE [[
    set(_program "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/quillmere")
    find_program(_setcap setcap PATHS /usr/sbin /sbin)
    execute_process(COMMAND id -u OUTPUT_VARIABLE _uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(_setcap AND _uid STREQUAL "0" AND "$ENV{DESTDIR}" STREQUAL "" AND NOT CPACK_GENERATOR)
      execute_process(COMMAND ${_setcap} cap_wake_alarm+ep ${_program} RESULT_VARIABLE _rc ERROR_QUIET)
      if(_rc EQUAL 0)
        message(STATUS "Granted cap_wake_alarm to ${_program}")
      endif()
    endif()
  ]])

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # What shlibdeps cannot see: the platform plugins Qt loads at run time (xcb, and Wayland
  # for a Wayland session), and the D-Bus module those plugins need for the tray.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, libqt6dbus6")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcap2-bin, gsettings-desktop-schemas, xdg-utils")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "shut down, restart or suspend the computer on a schedule
 Quillmere lives in the notification area and ends, suspends or changes the
 state of the computer: shut down, restart and log off (normal or forced),
 stand by, hibernate, hibernate and wake at a set time, monitor off and on, the
 screen saver and the proxy toggle. It does so at once, after a delay, at a
 date and time, over a date range, daily, from a global hot key or from the
 command line, always behind a countdown that can be stopped.")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_linux}/debian/postinst)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
elseif(WIN32)
  # The Windows program runs from any folder: Tips.txt goes beside it.
  install(TARGETS quillmere RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/res/Tips.txt ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME Quillmere-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

include(CPack)

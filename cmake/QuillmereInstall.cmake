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
  # The package's own revision of the release; a new package of the same sources counts it up.
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(QUILLMERE_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${QUILLMERE_RELEASE_DATE}
                  OUTPUT_VARIABLE QUILLMERE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  # The copyright file in Debian's machine-readable form, its notice and licence text taken
  # from LICENSE so that the two never differ.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE _license)
  if(NOT _license MATCHES "Copyright \\(c\\) ([^\n]+)\n(.*)$")
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) ...\"")
  endif()
  set(QUILLMERE_COPYRIGHT "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" _license)
  # A field's text goes on lines that start with a space; an empty line is a lone full stop.
  string(REPLACE "\n" "\n " _license " ${_license}")
  string(REGEX REPLACE "\n \n" "\n .\n" QUILLMERE_LICENSE_TEXT "${_license}")

  configure_file(${_linux}/${QUILLMERE_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${QUILLMERE_APP_ID}.metainfo.xml @ONLY)
  configure_file(${_linux}/quillmere.1.in ${PROJECT_BINARY_DIR}/quillmere.1 @ONLY)
  configure_file(${_linux}/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
  configure_file(${_linux}/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
  # Compressed as Debian ships them: the best ratio, and neither name nor time stamp inside,
  # so that the same sources give the same bytes.
  find_program(QUILLMERE_GZIP gzip REQUIRED)
  foreach(_text ${PROJECT_BINARY_DIR}/quillmere.1 ${PROJECT_BINARY_DIR}/debian/changelog.Debian)
    add_custom_command(OUTPUT ${_text}.gz COMMAND ${QUILLMERE_GZIP} -9nkf ${_text} DEPENDS ${_text} VERBATIM)
    list(APPEND _compressed ${_text}.gz)
  endforeach()
  add_custom_target(quillmere_compressed_texts ALL DEPENDS ${_compressed})

  install(TARGETS quillmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS quillmere_program LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillmere)
  # The modules the program loads on first use, from its own folder (../lib/quillmere).
  install(TARGETS quillmere_sound quillmere_gio LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillmere)
  install(FILES ${_linux}/${QUILLMERE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_BINARY_DIR}/${QUILLMERE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_BINARY_DIR}/quillmere.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The licence travels with every copy; the folder is named after the package.
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmere)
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
  # The long description only: CPack puts the summary above it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillmere lives in the notification area and ends, suspends or changes the
state of the computer: shut down, restart and log off (normal or forced),
stand by, hibernate, hibernate and wake at a set time, monitor off and on, the
screen saver and the proxy toggle. It does so at once, after a delay, at a
date and time, over a date range, daily, from a global hot key or from the
command line, always behind a countdown that can be stopped.")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_linux}/debian/postinst)
  set(CPACK_QUILLMERE_DEBIAN_CHANGELOG ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
  set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/QuillmereDebianChangelog.cmake)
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

# The packages, made by CPack from what the build installs: on Linux a .deb,
# for Windows a portable .zip and a per-user installer (NSIS). The version
# is the project's; `tools/package` makes them all.
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR Tessaline)
set(CPACK_PACKAGE_CONTACT "${MORVANE_PACKAGER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small character clock for the desktop")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingGenerators.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  # The 32-bit program runs on every Windows, 32 or 64 bits; it is the one
  # shipped, and named for no architecture.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME morvane-${PROJECT_VERSION}-windows-x64)
  else()
    set(CPACK_PACKAGE_FILE_NAME morvane-${PROJECT_VERSION}-windows)
  endif()
  # The installer script is ours (app/win32/installer/NSIS.template.in).
  set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/app/win32/installer)
  set(CPACK_NSIS_DISPLAY_NAME "モルヴェーン")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/mainicon.ico)
  set(CPACK_MORVANE_WINDOWS_VERSION ${MORVANE_WINDOWS_VERSION})
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Below the summary, which CPack puts first.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "A character stands on the desktop and shows the time and the day of the
month; every minute it takes another of its six poses. The clock lives in
the tray, stays on top, among the windows or pinned to the wallpaper, and
keeps its place from one run to the next. Its texts are Japanese.")
  # The libraries the program links, found by dpkg-shlibdeps, the X11
  # platform plugin that Qt loads when it starts, and a font with Japanese
  # characters for its menu and boxes, which are boxes without one: Debian's
  # CJK font first, else any Japanese gothic already there.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "qt6-qpa-plugins, fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic | fonts-japanese-gothic")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # As Debian compresses its own packages.
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
endif()

include(CPack)

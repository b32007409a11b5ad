# Installation (cmake --install) and the Debian package (cpack -G DEB).
# The programs go to bin/, the shipped data to share/tsumugi (the programs find it as
# <bin>/../share/tsumugi), and the desktop's files (launcher, MIME type for .tsg, icons) to
# their usual places under share/.
include(GNUInstallDirs)

install(TARGETS tsumugi-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/Zazo6PA.dat ${PROJECT_SOURCE_DIR}/data/Zazo6PYA.dat
              ${PROJECT_SOURCE_DIR}/data/Zazo6DB.dat ${PROJECT_SOURCE_DIR}/data/popularity-model.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tsumugi)

if(TARGET tsumugi)
  install(TARGETS tsumugi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/tsumugi.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/tsumugi-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tsumugi.xml)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${size}x${size}/apps/tsumugi.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME tsumugi)
set(CPACK_PACKAGE_VENDOR "Tsumugi project")
set(CPACK_PACKAGE_CONTACT "Tsumugi developers <tsumugi-dev@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ロト6 (Loto 6) ticket planner: patterns, reduction, judgement, draw history")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tsumugi turns ticked numbers into ロト6 ticket patterns, thins them by reduction templates\n"
    "and exclusion rules, judges them against a draw, keeps the draw history with analysis and\n"
    "prediction, and prints mark sheets and reports. tsumugi-cli drives the same core from the\n"
    "command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The libraries the programs link come from dpkg-shlibdeps; the Qt platform plugin, Qt's
# Japanese translations and the Japanese font are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET tsumugi)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)

# Installation (cmake --install) and the Debian package (cpack -G DEB).
# The programs go to bin/, the shipped data to share/tsumugi (the programs find it as
# <bin>/../share/tsumugi), and the desktop's files (launcher, MIME type for .tsg, icons,
# AppStream data) to their usual places under share/. The manual pages and tsumugi-cli's bash
# completion are made at build time from packaging/man and from tsumugi-cli's own --help.
include(GNUInstallDirs)

set(TSUMUGI_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(TSUMUGI_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tsumugi)
set(TSUMUGI_APPSTREAM_ID io.github.tsumugi.tsumugi)

install(TARGETS tsumugi-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/Zazo6PA.dat ${PROJECT_SOURCE_DIR}/data/Zazo6PYA.dat
              ${PROJECT_SOURCE_DIR}/data/Zazo6DB.dat ${PROJECT_SOURCE_DIR}/data/Loto6Results.csv ${PROJECT_SOURCE_DIR}/data/popularity-model.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tsumugi)
install(FILES ${TSUMUGI_PACKAGING}/copyright DESTINATION ${TSUMUGI_DOC_DIR})

find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  set(docs ${CMAKE_CURRENT_BINARY_DIR}/docs)
  set(make_docs ${Python3_EXECUTABLE} ${TSUMUGI_PACKAGING}/make_docs.py)
  set(doc_outputs ${docs}/tsumugi-cli.1.gz ${docs}/tsumugi-cli.bash ${docs}/changelog.gz)
  add_custom_command(
    OUTPUT ${doc_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
    COMMAND ${make_docs} man ${TSUMUGI_PACKAGING}/man/tsumugi-cli.1.md ${docs}/tsumugi-cli.1.gz
            --version ${PROJECT_VERSION} --changelog ${TSUMUGI_PACKAGING}/changelog
            --cli $<TARGET_FILE:tsumugi-cli>
    COMMAND ${make_docs} completion ${docs}/tsumugi-cli.bash --cli $<TARGET_FILE:tsumugi-cli>
    COMMAND ${make_docs} gzip ${TSUMUGI_PACKAGING}/changelog ${docs}/changelog.gz
    DEPENDS tsumugi-cli ${TSUMUGI_PACKAGING}/make_docs.py ${TSUMUGI_PACKAGING}/man/tsumugi-cli.1.md
            ${TSUMUGI_PACKAGING}/changelog
    COMMENT "Manual page and bash completion of tsumugi-cli"
    VERBATIM)
  if(TARGET tsumugi)
    add_custom_command(
      OUTPUT ${docs}/tsumugi.1.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
      COMMAND ${make_docs} man ${TSUMUGI_PACKAGING}/man/tsumugi.1.md ${docs}/tsumugi.1.gz
              --version ${PROJECT_VERSION} --changelog ${TSUMUGI_PACKAGING}/changelog
      DEPENDS ${TSUMUGI_PACKAGING}/make_docs.py ${TSUMUGI_PACKAGING}/man/tsumugi.1.md
              ${TSUMUGI_PACKAGING}/changelog
      COMMENT "Manual page of tsumugi"
      VERBATIM)
    list(APPEND doc_outputs ${docs}/tsumugi.1.gz)
    install(FILES ${docs}/tsumugi.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  add_custom_target(tsumugi-docs ALL DEPENDS ${doc_outputs})
  install(FILES ${docs}/tsumugi-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${docs}/tsumugi-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME tsumugi-cli)
  install(FILES ${docs}/changelog.gz DESTINATION ${TSUMUGI_DOC_DIR})
else()
  message(STATUS "Python 3 not found: the manual pages and the bash completion are not made")
endif()

if(TARGET tsumugi)
  install(TARGETS tsumugi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/tsumugi.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${TSUMUGI_PACKAGING}/${TSUMUGI_APPSTREAM_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/tsumugi-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tsumugi.xml)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${size}x${size}/apps/tsumugi.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME tsumugi)
set(CPACK_PACKAGE_VENDOR "Tsumugi project")
set(CPACK_PACKAGE_CONTACT "Tsumugi developers <tsumugi@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ロト6 (Loto 6) ticket planner: patterns, reduction, judgement, draw history")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tsumugi turns ticked numbers into ロト6 ticket patterns, thins them by\n"
    "reduction templates and exclusion rules, judges them against a draw, keeps\n"
    "the draw history with analysis and prediction, and prints mark sheets and\n"
    "reports. tsumugi-cli drives the same core from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# Folders 0755 and the control files' modes as Debian's tools make them, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps; the Qt platform plugin, Qt's
# Japanese translations and the Japanese font are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The ledger's SQLite is named as well, so a package built without dpkg-shlibdeps still has it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsqlite3-0")
if(TARGET tsumugi)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, qt6-qpa-plugins, qt6-translations-l10n")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)

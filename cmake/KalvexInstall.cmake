# Installation and Debian packages.
#
#   bin/kalvex                      the program
#   lib/kalvex/                     its internal libraries and the update library's stand-in
#   lib/kalvex/bench/               the virtual bench, its instrument modules and the
#                                   stand-in instrument libraries (package kalvex-bench)
#   share/kalvex/                   Images/, Translations/, Help/
#   share/applications, share/metainfo, share/icons/hicolor
#
# Every shared library of the tree named kalvex_* is installed: those of the bench
# (kalvex_bench*, kalvex_standin_*) in the component "bench", all others in
# "program"; so a new module or stand-in needs no rule of its own.
include(GNUInstallDirs)

set(KALVEX_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/kalvex)
set(KALVEX_INSTALL_BENCHDIR ${KALVEX_INSTALL_LIBDIR}/bench)
set(KALVEX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kalvex)
set(KALVEX_APP_ID com.ombrix.Kalvex)

function(kalvex_collect_targets directory result)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    kalvex_collect_targets(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

kalvex_collect_targets(${PROJECT_SOURCE_DIR} kalvex_all_targets)
foreach(target IN LISTS kalvex_all_targets)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "SHARED_LIBRARY" OR NOT target MATCHES "^kalvex_")
    continue()
  endif()
  if(target MATCHES "^kalvex_(bench|standin_)")
    # Bench libraries link each other and the program's libraries one level up.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/..")
    install(TARGETS ${target} LIBRARY DESTINATION ${KALVEX_INSTALL_BENCHDIR} COMPONENT bench)
  else()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${KALVEX_INSTALL_LIBDIR} COMPONENT program)
  endif()
endforeach()

foreach(program IN ITEMS kalvex kalvex-history)
  set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../${KALVEX_INSTALL_LIBDIR}")
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
endforeach()
foreach(folder Images Translations Help)
  install(DIRECTORY ${KALVEX_OUTPUT_DIR}/${folder} DESTINATION ${KALVEX_INSTALL_DATADIR} COMPONENT program)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KALVEX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KALVEX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
install(FILES ${KALVEX_OUTPUT_DIR}/Images/ApplicationIcon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME ${KALVEX_APP_ID}.png
        COMPONENT program)

# Debian packages: kalvex (the program) and kalvex-bench (the virtual bench).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvex)
set(CPACK_PACKAGE_VENDOR "Ombrix")
set(CPACK_PACKAGE_CONTACT "Ombrix support <support@ombrix.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Diagnostics for Ombrix colour-measurement instruments")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program bench)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME kalvex)
set(CPACK_DEBIAN_BENCH_PACKAGE_NAME kalvex-bench)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
  "Diagnostics for Ombrix colour-measurement instruments\n Kalvex checks a connected Tavio, Vistro, Gantro, Dialto, Lumeno or Rolvo\n step by step and writes a report for the maker's support staff.")
set(CPACK_COMPONENT_BENCH_DESCRIPTION
  "Virtual instrument bench for Kalvex\n Simulated Ombrix instruments on a virtual USB bus, the stand-in instrument\n libraries that drive them and the bench panel, for trying Kalvex without\n an instrument.")
# The Qt 6 of Debian 12 and the system libraries the program links.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
  "libc6, libstdc++6, libudev1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libqt6sql6 (>= 6.4), libqt6sql6-sqlite, libqt6charts6 (>= 6.4), libboost-date-time1.74.0, qt6-qpa-plugins")
# The PostgreSQL driver only for a support centre's shared history.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_BENCH_PACKAGE_DEPENDS "kalvex (= ${PROJECT_VERSION})")
include(CPack)

# Installation and Debian packages.
#
#   bin/kalvex                      the program
#   bin/kalvex-history              the history of runs for scripts
#   bin/kalvex-scenario             the scenario player (package kalvex-bench)
#   lib/kalvex/                     its internal libraries and the update library's stand-in
#   lib/kalvex/bench/               the virtual bench, its instrument modules and the
#                                   stand-in instrument libraries (package kalvex-bench)
#   share/kalvex/                   Images/, Translations/, Help/
#   share/kalvex/scenarios/         example scenarios (package kalvex-bench)
#   share/man/man1/                 the programs' manual pages, gzipped
#   share/doc/<package>/            copyright and changelog.gz of each package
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

# Libraries are loaded, not run: no execute bit (Debian's rule for shared
# libraries), and the folders the install makes are 755 whatever the umask.
set(KALVEX_LIBRARY_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

kalvex_collect_targets(${PROJECT_SOURCE_DIR} kalvex_all_targets)
foreach(target IN LISTS kalvex_all_targets)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "SHARED_LIBRARY" OR NOT target MATCHES "^kalvex_")
    continue()
  endif()
  if(target MATCHES "^kalvex_(bench|standin_)")
    # Bench libraries link each other and the program's libraries one level up.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/..")
    install(TARGETS ${target} LIBRARY DESTINATION ${KALVEX_INSTALL_BENCHDIR} COMPONENT bench
            PERMISSIONS ${KALVEX_LIBRARY_PERMISSIONS})
  else()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${KALVEX_INSTALL_LIBDIR} COMPONENT program
            PERMISSIONS ${KALVEX_LIBRARY_PERMISSIONS})
  endif()
endforeach()

foreach(program IN ITEMS kalvex kalvex-history)
  set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../${KALVEX_INSTALL_LIBDIR}")
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
endforeach()
# The scenario player is a support tool of the bench: it links the bench's
# libraries as well as the program's, and finds the stand-ins and the data as
# the installed program does. Its library goes with it as examples; the
# scenarios' files ({scenario}/...) lie beside them.
set_target_properties(kalvex-scenario PROPERTIES
  INSTALL_RPATH "$ORIGIN/../${KALVEX_INSTALL_LIBDIR};$ORIGIN/../${KALVEX_INSTALL_BENCHDIR}")
install(TARGETS kalvex-scenario RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT bench)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/scenario/library/ DESTINATION ${KALVEX_INSTALL_DATADIR}/scenarios
        COMPONENT bench FILES_MATCHING PATTERN "*.json" PATTERN "*.dump")

# Manual pages and each package's changelog, compressed as Debian wants them
# (-n: no name or time stamp, so that two builds give the same bytes).
set(KALVEX_GZIPPED_DIR ${CMAKE_BINARY_DIR}/gzipped)
function(kalvex_gzipped source result)
  get_filename_component(name ${source} NAME)
  set(output ${KALVEX_GZIPPED_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KALVEX_GZIPPED_DIR}
    COMMAND sh -c "gzip -n -9 -c \"$0\" > \"$1\"" ${source} ${output}
    DEPENDS ${source} VERBATIM)
  set(${result} ${output} PARENT_SCOPE)
endfunction()
# The version of the packages is the changelog's: its first entry must name
# the version being built.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog kalvex_changelog_head LIMIT_COUNT 1)
if(NOT kalvex_changelog_head MATCHES "^kalvex \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the first entry is not of version ${PROJECT_VERSION}: ${kalvex_changelog_head}")
endif()
kalvex_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog kalvex_changelog)
set(kalvex_packaged ${kalvex_changelog})
foreach(page IN ITEMS program:kalvex program:kalvex-history bench:kalvex-scenario)
  string(REPLACE ":" ";" page ${page})
  list(GET page 0 component)
  list(GET page 1 name)
  kalvex_gzipped(${PROJECT_SOURCE_DIR}/docs/man/${name}.1 gzipped)
  install(FILES ${gzipped} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
  list(APPEND kalvex_packaged ${gzipped})
endforeach()
add_custom_target(kalvex_packaged_docs ALL DEPENDS ${kalvex_packaged})
foreach(package IN ITEMS program:kalvex bench:kalvex-bench)
  string(REPLACE ":" ";" package ${package})
  list(GET package 0 component)
  list(GET package 1 name)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${kalvex_changelog}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${name} COMPONENT ${component})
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
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program bench)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE kalvex)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Release builds carry symbols the packages have no use for.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME kalvex)
set(CPACK_DEBIAN_BENCH_PACKAGE_NAME kalvex-bench)
# Each package's own synopsis (the first line) and description. There is no
# CPACK_PACKAGE_DESCRIPTION_SUMMARY: CPack would put it before both as their
# one synopsis.
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION [=[Diagnostics for Ombrix colour-measurement instruments
Kalvex checks a connected Tavio, Vistro, Gantro, Dialto, Lumeno or Rolvo
step by step and writes a report for the maker's support staff. Every run
is kept in a history of runs, which kalvex-history reads from scripts.]=])
set(CPACK_COMPONENT_BENCH_DESCRIPTION [=[Virtual instrument bench and scenario player for Kalvex
Simulated Ombrix instruments on a virtual USB bus, the stand-in instrument
libraries that drive them and the bench panel, for trying Kalvex without
an instrument; and the support tool kalvex-scenario, which replays a whole
run headless from a scenario file, with example scenarios.]=])
# The system libraries kalvex-bench links come from dpkg-shlibdeps (the
# build's folder resolves our own libraries). Not so for kalvex: CPack takes
# lib/kalvex for a folder of ldconfig's and would then add postinst and
# postrm scripts that run ldconfig for libraries no one else loads, so its
# list is written out: what dpkg-shlibdeps finds for it on Debian 12 (with
# the Qt 6.4 the build needs), and the plugins Qt loads at run time (the
# platform and SQLite ones), which no binary links. CI checks that the list
# still names every library package dpkg-shlibdeps finds.
set(CPACK_DEBIAN_BENCH_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${KALVEX_OUTPUT_DIR})
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
  "libc6 (>= 2.34), libstdc++6 (>= 11), libgcc-s1 (>= 3.0), libudev1 (>= 183), libboost-date-time1.74.0, libglx0, libopengl0, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libqt6sql6 (>= 6.4), libqt6charts6 (>= 6.4), libqt6opengl6 (>= 6.4), libqt6openglwidgets6 (>= 6.4), libqt6sql6-sqlite, qt6-qpa-plugins")
# The PostgreSQL driver only for a support centre's shared history.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_BENCH_PACKAGE_DEPENDS "kalvex (= ${PROJECT_VERSION})")
include(CPack)

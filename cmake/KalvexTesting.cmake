# kalvex_add_test(NAME SOURCES file... LIBS lib... [LABELS label...])
# Builds one Qt Test executable and registers it with CTest. Every test runs
# headless, in the output directory (where Images/ and the instrument
# libraries are), with settings kept away from the user's own.
#
# With KALVEX_BENCHMARKS off (the sanitizer build, which never runs them) a
# benchmark is neither built by default nor registered.
function(kalvex_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if("benchmark" IN_LIST ARG_LABELS AND NOT KALVEX_BENCHMARKS)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${KALVEX_OUTPUT_DIR})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

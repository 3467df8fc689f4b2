# The closed loop over the scenario library: every expected report is turned
# into a scenario by from-report, replayed and compared step by step.
#   cmake -DPLAYER=... -DLIBRARY=... -DWORK=... -P FromReportLoop.cmake
# The reports it cannot reproduce are listed here with the reason. The list
# may only shrink: a listed report that starts to agree fails the loop too,
# so that it is taken off.
set(unreproducible
)

file(GLOB reports ${LIBRARY}/*.expected)
file(MAKE_DIRECTORY ${WORK})
set(failures "")
set(agreeing 0)
foreach(report IN LISTS reports)
  get_filename_component(name ${report} NAME_WE)
  execute_process(COMMAND ${PLAYER} from-report ${report} --check --out ${WORK}/${name}.json
                  OUTPUT_VARIABLE differences ERROR_VARIABLE notes RESULT_VARIABLE code)
  set(listed "")
  foreach(entry IN LISTS unreproducible)
    if(entry MATCHES "^${name}: ")
      set(listed "${entry}")
    endif()
  endforeach()
  if(code STREQUAL "0")
    math(EXPR agreeing "${agreeing} + 1")
    if(listed)
      string(APPEND failures "${name}: now reproduced; take it off the list (${listed})\n")
    endif()
  elseif(listed)
    message(STATUS "not reproduced, as listed: ${listed}")
  else()
    string(APPEND failures "${name}: exit ${code}\n${differences}${notes}\n")
  endif()
endforeach()
list(LENGTH reports total)
list(LENGTH unreproducible known)
message(STATUS "${agreeing} of ${total} reports replayed with the same steps and results; ${known} listed as not reproducible")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()

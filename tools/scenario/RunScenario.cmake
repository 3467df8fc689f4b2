# Runs one scenario and compares its masked report with the expected one.
#   cmake -DPLAYER=... -DSCENARIO=... -DEXPECTED=... -DEXIT=... -DACTUAL=... -P RunScenario.cmake
execute_process(COMMAND ${PLAYER} run ${SCENARIO} --masked
                OUTPUT_VARIABLE report ERROR_VARIABLE messages RESULT_VARIABLE code)
file(WRITE ${ACTUAL} "${report}")
if(NOT code STREQUAL EXIT)
  message(FATAL_ERROR "${SCENARIO}: exit code ${code}, expected ${EXIT}\n${messages}")
endif()
if(EXISTS ${EXPECTED})
  file(READ ${EXPECTED} expected)
  if(NOT report STREQUAL expected)
    message(FATAL_ERROR "${SCENARIO}: the report differs from ${EXPECTED}; this run's report is ${ACTUAL}\n${messages}")
  endif()
endif()
message(STATUS "${messages}")

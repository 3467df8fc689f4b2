# Runs one scenario and compares its masked report with the expected one.
#   cmake -DPLAYER=... -DSCENARIO=... -DEXPECTED=... -DEXIT=... -DACTUAL=... -P RunScenario.cmake
# Optional: -DARGS=<further arguments, ;-separated> -DMESSAGE=<regex the
# player's messages must match> -DWRITES=<file the run must write>
# -DRECORD=<file for the run's record, which must match the report>.
if(WRITES)
  file(REMOVE ${WRITES})
endif()
if(RECORD)
  file(REMOVE ${RECORD})
  list(APPEND ARGS --record ${RECORD})
endif()
execute_process(COMMAND ${PLAYER} run ${SCENARIO} --masked ${ARGS}
                OUTPUT_VARIABLE report ERROR_VARIABLE messages RESULT_VARIABLE code)
file(WRITE ${ACTUAL} "${report}")
if(NOT code STREQUAL EXIT)
  message(FATAL_ERROR "${SCENARIO}: exit code ${code}, expected ${EXIT}\n${messages}")
endif()
if(EXPECTED AND EXISTS ${EXPECTED})
  file(READ ${EXPECTED} expected)
  if(NOT report STREQUAL expected)
    message(FATAL_ERROR "${SCENARIO}: the report differs from ${EXPECTED}; this run's report is ${ACTUAL}\n${messages}")
  endif()
endif()
if(MESSAGE AND NOT messages MATCHES "${MESSAGE}")
  message(FATAL_ERROR "${SCENARIO}: the messages do not say \"${MESSAGE}\"\n${messages}")
endif()
if(RECORD AND NOT messages MATCHES "record: matches the report")
  message(FATAL_ERROR "${SCENARIO}: the run's record (${RECORD}) does not tell the report's story\n${messages}")
endif()
if(WRITES AND NOT EXISTS ${WRITES})
  message(FATAL_ERROR "${SCENARIO}: ${WRITES} was not written\n${messages}")
endif()
message(STATUS "${messages}")

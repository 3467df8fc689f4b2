# The closed loop over the scenario library, one expected report at a time:
# from-report turns it into a scenario, which is replayed and compared step
# by step.
#   cmake -DPLAYER=... -DREPORT=.../name.expected -DWORK=... -P FromReportCheck.cmake
# The reports it cannot reproduce are listed here with the reason. The list
# may only shrink: a listed report that starts to agree fails too, so that it
# is taken off.
set(unreproducible
  # A cable pulled or plugged back at a moment that no report records.
  "dialto-unplugged-during-position: the cable pulled during a position wait"
  "gantro-tavio-unplugged-during-scan: the Tavio's cable pulled during the scan"
  "gantro-unplugged-during-scan: the Gantro's cable pulled during the scan"
  "lamp-unplugged-during-pause: the cable pulled during the pause"
  "lamp-unplugged-during-pause-de: the cable pulled during the pause"
  "lumeno-replug-at-screen: the cable pulled and plugged back during the screen wait"
  "lumeno-replug-measuring: the cable pulled and plugged back between two measurements"
  "lumeno-unplugged-at-screen: the cable pulled during the screen wait"
  "rolvo-replug-at-chart: the cable pulled and plugged back during the chart wait"
  "rolvo-replug-between-steps: the cable pulled and plugged back as a step began"
  "rolvo-unplugged-at-chart: the cable pulled during the chart wait"
  "whitetransfer-unplugged-at-calibration: the Tavio's cable pulled during the calibration wait"
  "whitetransfer-unplugged-at-measurement: the Tavio's cable pulled during the measurement wait"
  # What the person did wrong, which the automatic operator never does.
  "dialto-wrong-position-repeat: the dial turned to a wrong position"
  "lumeno-loose-dark-calibration: the Lumeno left uncovered for its dark calibration"
  "rolvo-repeat-chart: the chart inserted too late reads as a stuck chart sensor"
  "tavio-button-timeout: the button not pressed"
  "tavio-repeat-used-up: the button not pressed, twice"
  "tavio-moved-too-fast: the Tavio slid too fast"
  # An instrument the report does not name.
  "whitetransfer-second-gantro: a second Gantro on the bench"
)

# Reports whose run needs what no report holds: their scenario is written
# (the tool must still read them and say what it leaves to the person) but
# not replayed, since the replay would only wait for the person until its
# time limit.
set(unreplayable
  # The emergency restore: the serial number typed and the restore file
  # chosen are the person's; the report names the file, not its content.
  "restore-damaged-file: the restore file is not in the report"
  "restore-failed-open-not-written: the restore file is not in the report"
  "restore-failed-open-write-anyway: the restore file is not in the report"
  "restore-other-instrument: the restore file is not in the report"
  "restore-pass: the restore file is not in the report"
  "restore-repeat-other-file: the restore files are not in the report"
  "restore-stop-at-file: the serial number typed is not in the report"
  "restore-unplugged-during-write: the restore file is not in the report"
)

function(listed_in list name result)
  set(found "")
  foreach(entry IN LISTS ${list})
    if(entry MATCHES "^${name}: ")
      set(found "${entry}")
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

get_filename_component(name ${REPORT} NAME_WE)
file(MAKE_DIRECTORY ${WORK})
set(scenario ${WORK}/${name}.json)
file(REMOVE ${scenario})
listed_in(unreplayable ${name} unreplayed)
if(unreplayed)
  execute_process(COMMAND ${PLAYER} from-report ${REPORT} --out ${scenario}
                  ERROR_VARIABLE notes RESULT_VARIABLE code)
  if(NOT code STREQUAL "0" OR NOT EXISTS ${scenario} OR notes STREQUAL "")
    message(FATAL_ERROR "${name}: from-report exit ${code}, expected a scenario and what it leaves to the person\n${notes}")
  endif()
  message(STATUS "written, not replayed, as listed: ${unreplayed}\n${notes}")
  return()
endif()

execute_process(COMMAND ${PLAYER} from-report ${REPORT} --check --out ${scenario}
                OUTPUT_VARIABLE differences ERROR_VARIABLE notes RESULT_VARIABLE code)
listed_in(unreproducible ${name} listed)
if(code STREQUAL "0")
  if(listed)
    message(FATAL_ERROR "${name}: now reproduced; take it off the list (${listed})")
  endif()
  message(STATUS "${name}: replayed with the same steps and results")
elseif(listed)
  message(STATUS "not reproduced, as listed: ${listed}\n${differences}")
else()
  message(FATAL_ERROR "${name}: exit ${code}\n${differences}${notes}")
endif()

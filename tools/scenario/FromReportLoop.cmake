# The closed loop over the scenario library: every expected report is turned
# into a scenario by from-report, replayed and compared step by step.
#   cmake -DPLAYER=... -DLIBRARY=... -DWORK=... -P FromReportLoop.cmake
# The reports it cannot reproduce are listed here with the reason. The list
# may only shrink: a listed report that starts to agree fails the loop too,
# so that it is taken off.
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

# How the probe lane's entries are made: vorlane_probe_test, which Entries.cmake calls once per
# probe run. A file of its own, so that tests/ProbeLane/ProbeEntryTests.sh can hold its argument
# rules to account in script mode, with add_test standing in for a recorder.
# One ctest entry per probe run, labelled probe and its kind (probe-measured: OK expected;
# probe-planted: a planted fault's FAIL; probe-unmeasured; probe-control: a run the checker must
# refuse; probe-failing: a FAIL with no fault planted), and x11 when live:
#   vorlane_probe_test(NAME name STAGE simulated|live STATUS n FINAL text [FINAL_TAIL regex]
#     [VARIANT name] [PLANT fault LINE text] [PATTERN regex ...] [REFUSED text] [TIMEOUT seconds]
#     [COVER] [MEASURED] [PARTIAL] [SWITCH_WHEN text] [NO_COMPOSITOR]
#     [UPDATE_STAGE kind] [INSTALL] [UNPRIVILEGED]
#     VARIABLES VORLANE_PROBE_...=value ...)
# FINAL is the final line, compared whole; where the line ends in readings whose exact values
# nothing fixes, FINAL is the part that is fixed and FINAL_TAIL a regular expression the rest of
# the line must match as a whole (written as PATTERN's are). A keyword that takes one value
# stops the configure when given twice, since the second would stand in for the first unread.
# PLANT arms a planted fault and LINE is the FAIL line it must cause; each PATTERN is a regular
# expression some line (the final one included) must match as a whole, for a reading whose exact
# value nothing fixes: write a literal dot or parenthesis as [.] or [(], since CMake would take a
# backslash for its own escape, keep every [ closed and match a literal [ or ] with a dot; every
# text is carried whole, semicolons included, and a word no keyword takes stops the configure;
# REFUSED names the rule the
# checker must find broken (the lane's own negative controls); COVER (live) raises a full-screen
# xterm over the display for the whole run; SWITCH_WHEN (live) switches the stage to its second
# desktop once the probe has written a line beginning with the text; MEASURED accepts no
# UNMEASURED criterion, whatever the run's status;
# NO_COMPOSITOR (live) runs the stage without its compositing manager;
# UPDATE_STAGE serves the update checks' feed of that kind (and makes their disposable install
# root), INSTALL runs a throwaway install of the build in its place, UNPRIVILEGED runs the
# launch as the user nobody when the lane runs as root (scripts/run-probe);
# PARTIAL marks a pass that leaves a criterion unmeasured (a criterion line reads UNMEASURED, or
# the final line names something unmeasured), counted with the unmeasured entries, never as a
# pass; the checker refuses a pass that does so without it, and one marked so that does not. The runs are slow and measure the program as it
# ships, so they belong to the optimised build.
function(vorlane_probe_test)
  # Each argument is read as it was written: expanded as a list, a text holding a semicolon would
  # be cut there, and what followed it would never be compared.
  set(single_value_keywords
    NAME STAGE STATUS FINAL FINAL_TAIL VARIANT PLANT LINE REFUSED TIMEOUT SWITCH_WHEN UPDATE_STAGE)
  cmake_parse_arguments(PARSE_ARGV 0 PROBE "COVER;MEASURED;PARTIAL;NO_COMPOSITOR;INSTALL;UNPRIVILEGED" "${single_value_keywords}"
    "VARIABLES;PRELAUNCH;PATTERN")
  # A word the entry does not know (a misspelt keyword, a text given twice, a value standing
  # where none belongs) would be dropped without a word, and what it meant checked by nobody.
  if(DEFINED PROBE_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "probe entry ${PROBE_NAME}: arguments no keyword takes: ${PROBE_UNPARSED_ARGUMENTS}")
  endif()
  if(DEFINED PROBE_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "probe entry ${PROBE_NAME}: no value after ${PROBE_KEYWORDS_MISSING_VALUES}")
  endif()
  # A keyword of one value takes one: a second would silently stand in for the first, which
  # would then be checked by nobody (two FINALs, two PLANTs). Further lines go in as PATTERNs.
  foreach(keyword IN LISTS single_value_keywords)
    set(given ${ARGN})
    list(FILTER given INCLUDE REGEX "^${keyword}$")
    list(LENGTH given given_count)
    if(given_count GREATER 1 AND keyword STREQUAL "LINE")
      message(FATAL_ERROR "probe entry ${PROBE_NAME}: one LINE only; give further lines as PATTERN")
    elseif(given_count GREATER 1)
      message(FATAL_ERROR "probe entry ${PROBE_NAME}: ${keyword} given ${given_count} times; it takes one")
    endif()
  endforeach()
  # A bracket left open in a text makes the arguments after it part of that text (a list keeps
  # what stands between brackets as one element): the launch would lose its variables and start
  # a plain bar that runs until the lane's time-out.
  foreach(text IN ITEMS "${PROBE_FINAL}" "${PROBE_FINAL_TAIL}" "${PROBE_LINE}")
    string(REGEX REPLACE "[^[]" "" opened "${text}")
    string(REGEX REPLACE "[^]]" "" closed "${text}")
    string(LENGTH "${opened}" opened)
    string(LENGTH "${closed}" closed)
    if(NOT opened EQUAL closed)
      message(FATAL_ERROR "probe entry ${PROBE_NAME}: a text leaves a bracket open: ${text}")
    endif()
  endforeach()
  if(VORLANE_SANITIZE)
    return()
  endif()
  if(NOT PROBE_TIMEOUT)
    set(PROBE_TIMEOUT 120)
  endif()
  # The command is a list, so a semicolon in a text goes in escaped to stay inside its argument.
  foreach(option FINAL FINAL_TAIL VARIANT PLANT LINE REFUSED SWITCH_WHEN)
    if(DEFINED PROBE_${option})
      string(REPLACE ";" "\\;" PROBE_${option} "${PROBE_${option}}")
    endif()
  endforeach()
  set(arguments --program $<TARGET_FILE:Vorlane> --checker $<TARGET_FILE:VorlaneProbeCheck>
    --seed ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes --stage ${PROBE_STAGE}
    --status ${PROBE_STATUS} --final "${PROBE_FINAL}" --timeout ${PROBE_TIMEOUT}
    --data-dirs ${VORLANE_FIXTURE_APPS_ROOT}/share --config-dirs ${VORLANE_FIXTURE_APPS_ROOT}/etc/xdg)
  foreach(option FINAL_TAIL VARIANT PLANT LINE REFUSED)
    if(DEFINED PROBE_${option})
      string(TOLOWER ${option} flag)
      string(REPLACE "_" "-" flag "${flag}")
      list(APPEND arguments --${flag} "${PROBE_${option}}")
    endif()
  endforeach()
  if(PROBE_COVER)
    list(APPEND arguments --cover)
  endif()
  if(PROBE_NO_COMPOSITOR)
    list(APPEND arguments --no-compositor)
  endif()
  if(DEFINED PROBE_SWITCH_WHEN)
    list(APPEND arguments --switch-when "${PROBE_SWITCH_WHEN}")
  endif()
  foreach(pattern IN LISTS PROBE_PATTERN)
    string(REPLACE ";" "\\;" pattern "${pattern}")
    list(APPEND arguments --pattern "${pattern}")
  endforeach()
  foreach(variable IN LISTS PROBE_PRELAUNCH)
    string(REPLACE ";" "\\;" variable "${variable}")
    list(APPEND arguments --prelaunch "${variable}")
  endforeach()
  if(PROBE_MEASURED)
    list(APPEND arguments --measured)
  endif()
  if(PROBE_PARTIAL)
    list(APPEND arguments --partial)
  endif()
  if(DEFINED PROBE_UPDATE_STAGE)
    list(APPEND arguments --update-stage ${PROBE_UPDATE_STAGE}
      --release-tool $<TARGET_FILE:vorlane-release> --feed-server $<TARGET_FILE:vorlane-feed-server>)
  endif()
  if(PROBE_INSTALL)
    list(APPEND arguments --install)
  endif()
  if(PROBE_UNPRIVILEGED)
    list(APPEND arguments --unprivileged)
  endif()
  if(PROBE_PLANT AND NOT VORLANE_PLANT_FAULTS)
    # A build that cannot arm the fault cannot show the probe catching it.
    return()
  endif()
  if(DEFINED PROBE_PLANT)
    # Every fault the lane arms, for the check that the shipped bar carries none of them.
    set_property(GLOBAL APPEND PROPERTY VORLANE_LANE_PLANTED_FAULTS ${PROBE_PLANT})
  endif()
  set(name Probe.${PROBE_NAME})
  add_test(NAME ${name} COMMAND ${VORLANE_ROOT}/scripts/run-probe ${arguments} ${PROBE_VARIABLES})
  # What the entry expects of a sound build, counted apart in the test command's summary: an
  # entry that expects UNMEASURED measured nothing, and never counts as a pass.
  string(FIND "${PROBE_FINAL}" "UNMEASURED" unmeasured_at)
  if(DEFINED PROBE_REFUSED)
    set(kind probe-control)
  elseif(DEFINED PROBE_PLANT)
    set(kind probe-planted)
  elseif(PROBE_STATUS EQUAL 2 OR unmeasured_at EQUAL 0 OR PROBE_PARTIAL)
    set(kind probe-unmeasured)
  elseif(PROBE_STATUS EQUAL 0)
    set(kind probe-measured)
  else()
    set(kind probe-failing)
  endif()
  set(labels probe ${kind})
  if(PROBE_STAGE STREQUAL "live")
    list(APPEND labels x11)
  endif()
  math(EXPR limit "${PROBE_TIMEOUT} + 30")
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${limit})
endfunction()

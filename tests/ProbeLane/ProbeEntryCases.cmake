# One probe lane entry made in script mode, for tests/ProbeLane/ProbeEntryTests.sh: CASE names
# it, and the command the entry would run is written to RECORD, one argument a line.
cmake_minimum_required(VERSION 3.20)
set(VORLANE_ROOT /root-of-the-tree)
set(CMAKE_CURRENT_SOURCE_DIR /root-of-the-tree/tests)
set(VORLANE_FIXTURE_APPS_ROOT /fixture-apps)
set(VORLANE_PLANT_FAULTS ON)
function(add_test)
  set(lines "")
  math(EXPR last "${ARGC} - 1")
  foreach(index RANGE ${last})
    string(APPEND lines "${ARGV${index}}\n")
  endforeach()
  file(WRITE "${RECORD}" "${lines}")
endfunction()
function(set_tests_properties)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/ProbeEntry.cmake)

if(CASE STREQUAL "whole-texts")
  vorlane_probe_test(NAME Whole STAGE simulated STATUS 1
    FINAL "FAIL RACE unawaited: got=1 (raced=true); awaited: got=1 (survived=false)"
    PLANT some-fault LINE "PROBE a: FAIL x; y" PATTERN "one;two" ".*three.*"
    VARIABLES "VORLANE_PROBE_RACE=a;b" VORLANE_PROBE_OTHER=)
elseif(CASE STREQUAL "empty-list-after-semicolon")
  vorlane_probe_test(NAME Empty STAGE simulated STATUS 0 FINAL "OK X every leg held; unmeasured: "
    VARIANT some-variant VARIABLES VORLANE_PROBE_X=1)
elseif(CASE STREQUAL "unparsed-argument")
  vorlane_probe_test(NAME Stray STAGE simulated STATUS 0 FINAL "OK X" stray
    VARIABLES VORLANE_PROBE_X=1)
elseif(CASE STREQUAL "misspelt-keyword")
  vorlane_probe_test(NAME Misspelt STAGE simulated STATUS 0 FINAL "OK X" PATERN ".*"
    VARIABLES VORLANE_PROBE_X=1)
elseif(CASE STREQUAL "keyword-without-value")
  vorlane_probe_test(NAME Valueless STAGE simulated STATUS 0 FINAL "OK X" VARIANT
    VARIABLES VORLANE_PROBE_X=1)
elseif(CASE STREQUAL "open-bracket")
  vorlane_probe_test(NAME Open STAGE simulated STATUS 0 FINAL "OK X [open"
    VARIABLES VORLANE_PROBE_X=1)
elseif(CASE STREQUAL "two-lines")
  vorlane_probe_test(NAME Twice STAGE simulated STATUS 1 FINAL "FAIL X" PLANT f LINE "a" LINE "b"
    VARIABLES VORLANE_PROBE_X=1)
elseif(CASE STREQUAL "two-finals")
  vorlane_probe_test(NAME TwoFinals STAGE simulated STATUS 0 FINAL "OK X moveCount=1"
    FINAL "OK X moveCount=10" VARIABLES VORLANE_PROBE_X=1)
elseif(CASE STREQUAL "two-plants")
  vorlane_probe_test(NAME TwoPlants STAGE simulated STATUS 1 FINAL "FAIL X" PLANT f PLANT g
    LINE "a" VARIABLES VORLANE_PROBE_X=1)
elseif(CASE STREQUAL "final-tail")
  vorlane_probe_test(NAME Tail STAGE simulated STATUS 0 PARTIAL FINAL "OK X seconds="
    FINAL_TAIL "[0-9]+[.][0-9]{2}; unmeasured: b" VARIABLES VORLANE_PROBE_X=1)
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()

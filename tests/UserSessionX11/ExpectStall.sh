#!/usr/bin/env bash
# Runs the user session with a planted fault that holds the bar's main loop, and passes only when
# the session fails saying that the bar stalled at the step given, the steps before it passed.
#   ExpectStall.sh FAULT STEP SESSION-COMMAND...
set -uo pipefail
fault=$1
step=$2
shift 2
output=$(VORLANE_PLANT_FAULT=$fault "$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -eq 0 ]; then
  echo "ExpectStall: the session passed although the bar's main loop was held ($fault)" >&2
  exit 1
fi
if ! grep -q -F "user session: FAILED at step \"$step\": the bar did not answer within" <<<"$output"; then
  echo "ExpectStall: the session did not fail as stalled at \"$step\" (status $status)" >&2
  exit 1
fi
if ! grep -q -F "planted fault $fault: the main loop is held from here on" <<<"$output"; then
  echo "ExpectStall: the bar never said the fault $fault held its loop" >&2
  exit 1
fi
echo "ExpectStall: the session failed at \"$step\", where the planted fault held the bar"

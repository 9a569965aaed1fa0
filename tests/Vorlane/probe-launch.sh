#!/bin/sh
# Starts the bar program as a probe launch and checks that it ends by itself with the probe's
# status 2 and its UNMEASURED verdict line (the launch probes are not built yet).
out=$(VORLANE_PROBE_LAUNCHING_MARK= "$1")
status=$?
printf '%s\n' "$out"
[ "$status" -eq 2 ] || { echo "exit status $status, expected 2" >&2; exit 1; }
printf '%s\n' "$out" | grep -q '^PROBE LAUNCHING_MARK UNMEASURED ' || exit 1

#!/usr/bin/env bash
# A bar built without its self-checks, launched as a probe (a probe variable, or the argument that
# starts the live search probe): it prints exactly its one line, ends with status 2, and writes
# nothing into the user's folders.
#
#   ProbesLeftOut.sh BAR
set -uo pipefail
program=$1
expected="UNMEASURED this Vorlane was built without its self-checks"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

check_refused() {
  local what=$1
  shift
  local out status
  out=$(env -i HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state" \
    XDG_CACHE_HOME="$work/home/.cache" QT_QPA_PLATFORM=offscreen PATH="$PATH" \
    timeout 30 "$@" 2>"$work/stderr")
  status=$?
  if [ "$status" -ne 2 ] || [ "$out" != "$expected" ]; then
    echo "FAIL $what: status $status, output '$out' (expected 2 and '$expected')"
    sed 's/^/  stderr: /' "$work/stderr"
    failed=1
  elif [ -e "$work/home" ]; then
    echo "FAIL $what: the refused launch wrote into the user's folders:"
    find "$work/home" | sed 's/^/  /'
    failed=1
  else
    echo "ok $what"
  fi
  rm -rf "$work/home"
}

check_refused "a probe variable" env VORLANE_PROBE_BAR_MEDIA= "$program"
check_refused "a probe variable with a value" env VORLANE_PROBE_ZOOM_GEOMETRY=1 "$program"
check_refused "the verify variable" env VORLANE_VERIFY=1 "$program"
check_refused "the live search argument" "$program" --probe-search-live
exit "$failed"

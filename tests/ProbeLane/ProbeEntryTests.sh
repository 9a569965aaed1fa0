#!/usr/bin/env bash
# The probe lane's entries keep what they are given: each case of ProbeEntryCases.cmake is made
# in script mode and either its command carries every text whole, semicolons included, or the
# entry stops the configure with its own message.
#
# Usage: ProbeEntryTests.sh <cmake>
set -uo pipefail
cmake=${1:?usage: ProbeEntryTests.sh <cmake>}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
passed=0

# made CASE: the case's command, one argument a line, in $scratch/CASE; fails when the entry does.
made() {
  "$cmake" -DCASE="$1" -DRECORD="$scratch/$1" -P "$here/ProbeEntryCases.cmake" >"$scratch/$1.log" 2>&1
}
# carries CASE ARGUMENT...: the command holds these arguments in a row.
carries() {
  local case=$1
  shift
  local command=() at offset found=""
  mapfile -t command <"$scratch/$case"
  for ((at = 0; at + $# <= ${#command[@]}; at++)); do
    found=1
    for ((offset = 0; offset < $#; offset++)); do
      local wanted=$((offset + 1))
      if [ "${command[at + offset]}" != "${!wanted}" ]; then
        found=""
        break
      fi
    done
    [ -n "$found" ] && break
  done
  if [ -n "$found" ]; then
    passed=$((passed + 1))
  else
    echo "FAILED: $case does not carry: $*"
    cat "$scratch/$case"
    failures=$((failures + 1))
  fi
}
# refused CASE MESSAGE: the entry stops the configure, saying so.
refused() {
  if made "$1"; then
    echo "FAILED: $1 was made"
    failures=$((failures + 1))
  elif grep -qF -- "$2" "$scratch/$1.log"; then
    passed=$((passed + 1))
  else
    echo "FAILED: $1 was refused without '$2':"
    cat "$scratch/$1.log"
    failures=$((failures + 1))
  fi
}

if made whole-texts; then
  carries whole-texts --final "FAIL RACE unawaited: got=1 (raced=true); awaited: got=1 (survived=false)"
  carries whole-texts --line "PROBE a: FAIL x; y"
  carries whole-texts --pattern "one;two" --pattern ".*three.*"
  carries whole-texts "VORLANE_PROBE_RACE=a;b" VORLANE_PROBE_OTHER=
else
  echo "FAILED: whole-texts was refused:"
  cat "$scratch/whole-texts.log"
  failures=$((failures + 1))
fi
if made empty-list-after-semicolon; then
  carries empty-list-after-semicolon --final "OK X every leg held; unmeasured: "
  carries empty-list-after-semicolon --variant some-variant
else
  echo "FAILED: empty-list-after-semicolon was refused:"
  cat "$scratch/empty-list-after-semicolon.log"
  failures=$((failures + 1))
fi
if made final-tail; then
  carries final-tail --final "OK X seconds="
  carries final-tail --final-tail "[0-9]+[.][0-9]{2}; unmeasured: b"
  carries final-tail --partial
else
  echo "FAILED: final-tail was refused:"
  cat "$scratch/final-tail.log"
  failures=$((failures + 1))
fi
refused unparsed-argument "probe entry Stray: arguments no keyword takes: stray"
refused misspelt-keyword "probe entry Misspelt: arguments no keyword takes: PATERN"
refused keyword-without-value "probe entry Valueless: no value after VARIANT"
refused open-bracket "probe entry Open: a text leaves a bracket open"
refused two-lines "probe entry Twice: one LINE only"
refused two-finals "probe entry TwoFinals: FINAL given 2 times"
refused two-plants "probe entry TwoPlants: PLANT given 2 times"

echo "$passed passed, $failures failed"
[ $failures -eq 0 ]

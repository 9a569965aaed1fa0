#!/usr/bin/env bash
# The check that a build without the self-checks compiles none of their files, on scratch builds:
# a compile database of product units alone passes, and each way a self-check unit can reach it
# (a seam file among the product's units, by absolute path or relative to the build, or gathered
# into a unity batch) is refused naming that file; a database that proves nothing (empty, missing)
# and a build made with the self-checks are refused too.
#
# Usage: CheckNoSelfChecksTests.sh <repository root>
set -uo pipefail
repo=${1:?usage: CheckNoSelfChecksTests.sh <repository root>}
check="$repo/scripts/check-no-self-checks"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/tree"
mkdir -p "$root/Engine/Model" "$root/Probes/Seam" "$root/Vorlane" "$root/build/Batches/VorlaneProgram" \
  "$root/build/Batches/VorlaneProbes"
touch "$root/Engine/Model/ItemIdentity.cpp" "$root/Vorlane/main.cpp" "$root/Probes/Seam/BarDriving.cpp"
printf '#include "Vorlane/main.cpp"\n' >"$root/build/Batches/VorlaneProgram/Vorlane_0.cpp"
printf '// a batch\n#include "Engine/Model/ItemIdentity.cpp"\n#include "Probes/Seam/BarDriving.cpp"\n' \
  >"$root/build/Batches/VorlaneProbes/Probes_Seam_0.cpp"

failures=0
report() { echo "FAILED: $1"; failures=$((failures + 1)); }

# entry FILE: one database entry compiled in the build folder.
entry() { printf '{"directory": "%s", "command": "c++ -c %s", "file": "%s"}' "$root/build" "$1" "$1"; }
product="$(entry "$root/Engine/Model/ItemIdentity.cpp"), $(entry "$root/Vorlane/main.cpp"), $(entry "$root/build/Batches/VorlaneProgram/Vorlane_0.cpp")"

# case NAME PROBES DATABASE WANT [NEEDLE]: the check over a build whose cache says PROBES (none:
# no cache) and whose database is DATABASE (none: no database) ends with WANT ("pass" or
# "refuse"), a refusal naming NEEDLE.
case_() {
  local name=$1 probes=$2 database=$3 want=$4 needle=${5:-}
  rm -f "$root/build/CMakeCache.txt" "$root/build/compile_commands.json"
  [ "$probes" = none ] || echo "VORLANE_PROBES:BOOL=$probes" >"$root/build/CMakeCache.txt"
  [ "$database" = none ] || printf '%s\n' "$database" >"$root/build/compile_commands.json"
  local output status
  output=$("$check" "$root/build" "$root" 2>&1)
  status=$?
  if [ "$want" = pass ]; then
    [ "$status" -eq 0 ] || report "$name: refused: $output"
    return
  fi
  if [ "$status" -eq 0 ]; then
    report "$name: passed"
  elif [ -n "$needle" ] && ! grep -qF -- "$needle" <<<"$output"; then
    report "$name: refused without naming $needle: $output"
  fi
}

case_ "product units alone" OFF "[$product]" pass
case_ "a seam unit among the product's" OFF "[$product, $(entry "$root/Probes/Seam/BarDriving.cpp")]" \
  refuse "Probes/Seam/BarDriving.cpp"
case_ "a seam unit named from the build folder" OFF \
  "[$product, $(entry "../Probes/Seam/BarDriving.cpp")]" refuse "Probes/Seam/BarDriving.cpp"
case_ "a seam unit gathered into a batch" OFF \
  "[$product, $(entry "$root/build/Batches/VorlaneProbes/Probes_Seam_0.cpp")]" refuse \
  "Probes/Seam/BarDriving.cpp"
case_ "an empty database" OFF "[]" refuse "names no compiled unit"
case_ "no database" OFF none refuse "cannot read"
case_ "a build with the self-checks" ON "[$product]" refuse "configured with the self-checks"
case_ "a build that does not say" none "[$product]" refuse "does not say"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case ended as it must"

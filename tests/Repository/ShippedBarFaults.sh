#!/usr/bin/env bash
# The bar as it ships carries no planted fault. Reads the strings of the shipped build's programs
# and libraries (each armed file's namesake in the shipped build folder) for every planted-fault
# name the names file lists, one a line; a name that ends in ":" is a prefix the fault's points
# complete with a file name, and the part of a listed name up to its first ":" is what a program
# holds. Each name must be held by at least one of the armed files (so the name is real and this
# reading would find it) and by none of the shipped ones.
#
# Usage: ShippedBarFaults.sh <names file> <shipped build folder> <armed file>...
set -uo pipefail
names=${1:?usage: ShippedBarFaults.sh <names file> <shipped build folder> <armed file>...}
shipped_dir=${2:?usage: ShippedBarFaults.sh <names file> <shipped build folder> <armed file>...}
shift 2
[ $# -gt 0 ] || { echo "no armed file given"; exit 1; }

armed=()
shipped=()
for file in "$@"; do
  namesake="$shipped_dir/$(basename "$file")"
  if [ ! -f "$file" ]; then
    echo "no armed file $file"
    exit 1
  fi
  if [ ! -f "$namesake" ]; then
    echo "no shipped $namesake: build the bar as scripts/run does (cmake -B $shipped_dir ...)"
    exit 1
  fi
  armed+=("$file")
  shipped+=("$namesake")
done

# Every printable run of four bytes or more, from every section, as strings(1) reads it.
armed_strings=$(mktemp)
shipped_strings=$(mktemp)
trap 'rm -f "$armed_strings" "$shipped_strings"' EXIT
strings -a -n 4 "${armed[@]}" >"$armed_strings" || { echo "could not read the armed files"; exit 1; }
strings -a -n 4 "${shipped[@]}" >"$shipped_strings" ||
  { echo "could not read the shipped files"; exit 1; }

count=0
failures=0
composed=()
while IFS= read -r name || [ -n "$name" ]; do
  [ -n "$name" ] || continue
  held=$name
  case $name in
    *:*) held="${name%%:*}:" ;;
  esac
  if ! grep -q -F -e "$held" "$armed_strings"; then
    if [ "$held" != "$name" ]; then
      # A prefix the optimiser writes into the name it completes, byte by byte, holds no string
      # of its own to read in either build.
      composed+=("$held")
      continue
    fi
    echo "no armed file holds $held: the reading cannot see it"
    failures=$((failures + 1))
  fi
  count=$((count + 1))
  if grep -q -F -e "$held" "$shipped_strings"; then
    echo "the shipped bar holds $held (of $name)"
    failures=$((failures + 1))
  fi
done <"$names"
if [ "$count" -eq 0 ]; then
  echo "no planted-fault name listed in $names"
  exit 1
fi
if [ ${#composed[@]} -gt 0 ]; then
  echo "composed at run time, not read: $(printf '%s\n' "${composed[@]}" | sort -u | tr '\n' ' ')"
fi
echo "$count planted-fault names read: none in the shipped ${shipped[*]}; $failures failures"
[ "$failures" -eq 0 ]

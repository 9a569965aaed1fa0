#!/usr/bin/env bash
# The probe lane's runner on stand-in programs, each breaking one rule the runner holds itself
# (the checker's own rules have their unit tests): a run that leaves a process behind, one that
# writes into the user's own folders and one that outlives its time-out are refused, and the
# process left behind is ended; a well-behaved run passes, its variant is laid over the seed and
# its bookmark file names the run's own store; the live stage switches desktops once a run asks.
#
# Usage: RunProbeRulesTests.sh <repository root> <VorlaneProbeCheck>
set -uo pipefail
repo=${1:?usage: RunProbeRulesTests.sh <repository root> <checker>}
checker=${2:?usage: RunProbeRulesTests.sh <repository root> <checker>}
runner="$repo/scripts/run-probe"
seed="$repo/tests/Fixtures/Probes"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
report() { echo "FAILED: $1"; failures=$((failures + 1)); }

# A stand-in for the bar: runs the given shell text, then ends like a probe that measured one
# criterion.
standIn() {
  local name=$1 body=$2
  cat >"$scratch/$name" <<SCRIPT
#!/usr/bin/env bash
$body
echo "PROBE seeded: OK"
echo "OK STAND-IN every criterion held"
SCRIPT
  chmod +x "$scratch/$name"
}
run() {
  "$runner" --program "$scratch/$1" --checker "$checker" --seed "$seed" --stage simulated \
    --status 0 --final "OK STAND-IN every criterion held" --timeout "${timeout:-20}" "${@:2}" >"$scratch/$1.log" 2>&1
}

standIn good '
grep -q "@STORE@" "$VORLANE_PROBE_STORE_ROOT/xdg-data/recently-used.xbel" && exit 3
grep -q "$VORLANE_PROBE_STORE_ROOT/documents/notes.txt" \
  "$VORLANE_PROBE_STORE_ROOT/xdg-data/recently-used.xbel" || exit 4
grep -q "\"groups\":\[\]" "$VORLANE_PROBE_STORE_ROOT/state.json" || exit 5
[ -f "$HOME/.local/share/Vorlane/config.vorlanepreset" ] || exit 6
case "$TMPDIR" in "$HOME"/*|/tmp|"") exit 7 ;; esac
echo "scratch" >"$TMPDIR/own-file"'
run good --variant without-groups || report "a well-behaved run was refused: $(cat "$scratch/good.log")"

# The process left behind is a copy of sleep under a name of this run's own, so that no other
# entry's process running at the same time is taken for it.
cp "$(command -v sleep)" "$scratch/left-sleeper"
standIn leaves "\"$scratch/left-sleeper\" 300 &"
if run leaves; then
  report "a run that left a process behind passed"
elif ! grep -q "were left running" "$scratch/leaves.log"; then
  report "the left process was not named: $(cat "$scratch/leaves.log")"
fi
left=""
for environ in /proc/[0-9]*/environ; do
  if grep -qz "^PROBE_LANE_ENTRY=" "$environ" 2>/dev/null &&
    grep -qaF "$scratch/left-sleeper" "${environ%/environ}/cmdline" 2>/dev/null; then
    left=yes
  fi
done
[ -z "$left" ] || report "the process left behind was not ended"

standIn writes 'echo changed >>"$HOME/.local/share/Vorlane/config.vorlanepreset"'
if run writes; then
  report "a run that wrote into the user's folders passed"
elif ! grep -q "the user's own folders changed" "$scratch/writes.log"; then
  report "the change was not named: $(cat "$scratch/writes.log")"
fi

standIn hangs 'exec sleep 60'
if timeout=1 run hangs; then
  report "a run that outlived its time-out passed"
elif ! grep -q "did not end within 1 s" "$scratch/hangs.log"; then
  report "the time-out was not named: $(cat "$scratch/hangs.log")"
fi

if "$runner" --program "$scratch/good" --checker "$checker" --seed "$seed" --stage simulated \
  --status 0 --final OK --variant no-such-variant >/dev/null 2>&1; then
  report "an unknown variant was accepted"
fi

# The stage's one mid-run step: the switch to the second desktop comes once the line the run waits
# for was written, never before it, and only the live stage has desktops to switch.
standIn asksForASwitch '
desktop() { xprop -root _NET_CURRENT_DESKTOP | sed "s/.* = //"; }
sleep 1
[ "$(desktop)" = 0 ] || exit 3
echo "switch desktops now, please"
for _ in $(seq 50); do
  [ "$(desktop)" = 1 ] && break
  sleep 0.1
done
[ "$(desktop)" = 1 ] || exit 4'
if ! "$runner" --program "$scratch/asksForASwitch" --checker "$checker" --seed "$seed" \
  --stage live --status 0 --final "OK STAND-IN every criterion held" --timeout 60 \
  --switch-when "switch desktops now" >"$scratch/asksForASwitch.log" 2>&1; then
  report "the stage did not switch once asked: $(cat "$scratch/asksForASwitch.log")"
fi
if "$runner" --program "$scratch/good" --checker "$checker" --seed "$seed" --stage simulated \
  --status 0 --final OK --switch-when "switch" >/dev/null 2>&1; then
  report "a mid-run switch was accepted on the simulated stage"
fi

# The live stage without its compositing manager: no window owns the compositing selection while
# the run lasts; and only the live stage has one to leave out.
standIn withoutCompositor '
xprop -root >/dev/null || exit 3
xwininfo -root -children | grep -q "\"xcompmgr\"" && exit 4
true'
if ! "$runner" --program "$scratch/withoutCompositor" --checker "$checker" --seed "$seed" \
  --stage live --no-compositor --status 0 --final "OK STAND-IN every criterion held" --timeout 60 \
  >"$scratch/withoutCompositor.log" 2>&1; then
  report "the stage kept its compositor: $(cat "$scratch/withoutCompositor.log")"
fi
if "$runner" --program "$scratch/good" --checker "$checker" --seed "$seed" --stage simulated \
  --status 0 --final OK --no-compositor >/dev/null 2>&1; then
  report "a stage without a compositor was accepted on the simulated stage"
fi

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "the runner's rules held"

#!/usr/bin/env bash
# The layer check on a scratch copy of the tree: the copy as it is passes, and each kind of
# include the check must refuse, planted alone in a new file, is refused with its own message
# naming that file. A few includes the rules allow are planted too, and must pass, so the check
# is not refusing more than it should.
#
# Usage: CheckLayersTests.sh <repository root>
set -uo pipefail
repo=${1:?usage: CheckLayersTests.sh <repository root>}
check="$repo/scripts/check-layers"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for layer in Platform Engine Sources Strategies Hosting Vorlane VorlaneRunner Probes; do
  cp -a "$repo/$layer" "$scratch/"
done
# The self-checks' tests, the list of files still to move onto their seam and the architecture
# notes, whose tables order every library's areas, go with them.
mkdir -p "$scratch/tests" "$scratch/scripts" "$scratch/docs"
cp -a "$repo/tests/Probes" "$scratch/tests/"
cp "$repo/scripts/probe-seam-pending" "$scratch/scripts/"
cp "$repo/docs/ARCHITECTURE.md" "$scratch/docs/"

failures=0
passed=0
report() { echo "FAILED: $1"; failures=$((failures + 1)); }

# An existing header of a folder of the copy, to include from a plant.
header() {
  local found
  found=$(cd "$scratch" && ls "$1"/*.h 2>/dev/null | head -n 1)
  if [ -z "$found" ]; then
    echo "no header in $1" >&2
    return 1
  fi
  echo "$found"
}

output=$("$check" "$scratch" 2>&1)
if [ $? -ne 0 ]; then
  report "the copy as it is was refused:"
  echo "$output"
else
  passed=$((passed + 1))
fi

# Plants a new file of the given lines; the folders it needed go with it in unplant.
planted=()
made=()
plant() {
  local file=$1
  shift
  local folder
  folder=$(dirname "$scratch/$file")
  if [ ! -d "$folder" ]; then
    mkdir -p "$folder"
    made+=("$folder")
  fi
  printf '%s\n' "$@" >"$scratch/$file"
  planted+=("$scratch/$file")
}
unplant() {
  rm -f "${planted[@]}"
  [ ${#made[@]} -gt 0 ] && rm -rf "${made[@]}"
  planted=()
  made=()
}

# Every refused plant goes in together and the check runs once: each must be refused with its
# own line, which names the planted file.
names=()
expectations=()
# refused <case> <file> <expected part of its line (naming the file)> <line of the file>...
refused() {
  names+=("$1")
  expectations+=("$3")
  plant "$2" "${@:4}"
}
# Then the allowed plants alone, again in one run.
accepted_names=()
# accepted <case> <file> <line of the file>...
accepted() {
  accepted_names+=("$1")
  local file=$2
  shift 2
  accepted_files+=("$file")
  accepted_lines+=("$(printf '%s\n' "$@")")
}
accepted_files=()
accepted_lines=()

# A layer above, in each form an include can take.
refused "quoted include of a higher layer" Engine/Model/PlantedUp.h \
  "layer violation: Engine/Model/PlantedUp.h (Engine) includes Hosting" \
  "#include \"$(header Hosting/Stores)\""
refused "angle-bracket include of a higher layer" Engine/Model/PlantedBracket.h \
  "layer violation: Engine/Model/PlantedBracket.h (Engine) includes Vorlane" \
  "#include <$(header Vorlane/Shell)>"
refused "relative include of a higher layer" Engine/Model/PlantedRelative.h \
  "layer violation: Engine/Model/PlantedRelative.h (Engine) includes Vorlane" \
  "#include \"../../$(header Vorlane/Shell)\""
refused "relative include climbing to a higher layer from a program" \
  VorlaneRunner/PlantedRelative.cpp \
  "layer violation: VorlaneRunner/PlantedRelative.cpp (VorlaneRunner) includes Vorlane" \
  "#include \"../$(header Vorlane/Shell)\""
refused "a program including the other" VorlaneRunner/PlantedProgram.cpp \
  "layer violation: VorlaneRunner/PlantedProgram.cpp (VorlaneRunner) includes Vorlane" \
  "#include \"$(header Vorlane/Controller)\""
refused "a pure layer including the UI kit" Sources/Common/PlantedKit.h \
  "layer violation: Sources/Common/PlantedKit.h (Sources/Common) includes the UI kit" \
  "#include \"$(header Platform/UI)\""
refused "the UI kit including the live X11 desktop" Platform/UI/PlantedDesktop.cpp \
  "layer violation: Platform/UI/PlantedDesktop.cpp (Platform/UI) includes the live X11 desktop" \
  "#include \"$(header Platform/X11)\""
refused "a pure layer including the web canvas" Engine/Model/PlantedCanvas.cpp \
  "layer violation: Engine/Model/PlantedCanvas.cpp (Engine/Model) includes the web canvas" \
  "#include \"$(header Platform/Web)\""
refused "the UI kit including the web canvas above it" Platform/UI/PlantedCanvas.cpp \
  "layer violation: Platform/UI/PlantedCanvas.cpp (Platform/UI) includes the web canvas" \
  "#include \"$(header Platform/Web)\""
refused "a pure layer including the software updater" Engine/Model/PlantedUpdater.cpp \
  "layer violation: Engine/Model/PlantedUpdater.cpp (Engine/Model) includes the software updater" \
  "#include \"$(header Platform/Update)\""
refused "the UI kit including the software updater" Platform/UI/PlantedUpdater.cpp \
  "layer violation: Platform/UI/PlantedUpdater.cpp (Platform/UI) includes the software updater" \
  "#include \"$(header Platform/Update)\""
refused "a bar area including the self-checks" Vorlane/Shell/PlantedProbes.cpp \
  "layer violation: Vorlane/Shell/PlantedProbes.cpp (Vorlane) includes Probes" \
  "#include \"$(header Probes/Kit)\""
refused "the runner including the self-checks" VorlaneRunner/PlantedProbes.cpp \
  "layer violation: VorlaneRunner/PlantedProbes.cpp (VorlaneRunner) includes Probes" \
  "#include \"$(header Probes)\""
refused "the self-checks including the bar's entry" Probes/Kit/PlantedEntry.cpp \
  "layer violation: Probes/Kit/PlantedEntry.cpp (Probes) includes Vorlane/PlantedEntry.h, the bar's entry" \
  '#include "Vorlane/PlantedEntry.h"'
refused "the self-checks including the runner" Probes/Kit/PlantedRunner.cpp \
  "layer violation: Probes/Kit/PlantedRunner.cpp (Probes) includes VorlaneRunner" \
  "#include \"$(header VorlaneRunner)\""
refused "a probe reaching the input router past the seam" Probes/Kit/PlantedRouter.cpp \
  "seam violation: Probes/Kit/PlantedRouter.cpp includes Vorlane/Input/InputRouter.h" \
  '#include "Vorlane/Input/InputRouter.h"'
refused "a probe reaching the render pass past the seam" Probes/Drag/PlantedRender.cpp \
  "seam violation: Probes/Drag/PlantedRender.cpp includes Vorlane/Render/RenderCoordinator.h" \
  '#include "Vorlane/Render/RenderCoordinator.h"'
refused "a probe reaching the controller past the seam" Probes/Drag/PlantedController.cpp \
  "seam violation: Probes/Drag/PlantedController.cpp includes Vorlane/Controller/BarController.h" \
  '#include "Vorlane/Controller/BarController.h"'
refused "a probe reading an item view past the seam" Probes/Marks/PlantedItemView.cpp \
  "seam violation: Probes/Marks/PlantedItemView.cpp includes Vorlane/ItemViews/BoxItemView.h" \
  '#include "Vorlane/ItemViews/BoxItemView.h"'
refused "a probe test reading an item view past the seam" \
  tests/Probes/Marks/PlantedItemViewTests.cpp \
  "seam violation: tests/Probes/Marks/PlantedItemViewTests.cpp includes Vorlane/ItemViews/BoxItemView.h" \
  '#include "Vorlane/ItemViews/BoxItemView.h"'
refused "a probe test reaching the controller past the seam" \
  tests/Probes/Kit/PlantedControllerTests.cpp \
  "seam violation: tests/Probes/Kit/PlantedControllerTests.cpp includes Vorlane/Controller/BarController.h" \
  '#include "Vorlane/Controller/BarController.h"'
refused "a probe test reaching the input router past the seam" \
  tests/Probes/Kit/PlantedRouterTests.cpp \
  "seam violation: tests/Probes/Kit/PlantedRouterTests.cpp includes Vorlane/Input/InputRouter.h" \
  '#include "Vorlane/Input/InputRouter.h"'
refused "the seam reaching the render pass past the port of its parts" \
  Probes/Seam/PlantedRenderPass.cpp \
  "seam violation: Probes/Seam/PlantedRenderPass.cpp includes Vorlane/Render/RenderCoordinator.h" \
  '#include "Vorlane/Render/RenderCoordinator.h"'
refused "the seam reaching the input router past the port of its parts" \
  Probes/Seam/PlantedRouterParts.cpp \
  "seam violation: Probes/Seam/PlantedRouterParts.cpp includes Vorlane/Input/InputRouter.h" \
  '#include "Vorlane/Input/InputRouter.h"'
refused "the seam reaching the program's settings coordinator past the port of its parts" \
  Probes/Seam/PlantedSettingsParts.cpp \
  "seam violation: Probes/Seam/PlantedSettingsParts.cpp includes Vorlane/Wiring/ProgramSettingsCoordinator.h" \
  '#include "Vorlane/Wiring/ProgramSettingsCoordinator.h"'
refused "a seam header passing the controller's own header on to the checks" \
  Probes/Seam/PlantedBackDoor.h \
  "seam violation: Probes/Seam/PlantedBackDoor.h includes Vorlane/Controller/BarController.h" \
  '#include "Vorlane/Controller/BarController.h"'
refused "a seam header passing the item view's header on to the checks" \
  Probes/Seam/PlantedLentView.h \
  "seam violation: Probes/Seam/PlantedLentView.h includes Vorlane/ItemViews/BoxItemView.h" \
  '#include "Vorlane/ItemViews/BoxItemView.h"'
refused "a probe reaching the seam's parts behind its readings" Probes/Drag/PlantedSeamParts.cpp \
  "seam violation: Probes/Drag/PlantedSeamParts.cpp includes Probes/Seam/BarSeamParts.h" \
  '#include "Probes/Seam/BarSeamParts.h"'
refused "a probe test reaching the seam's parts behind its readings" \
  tests/Probes/Kit/PlantedSeamPartsTests.cpp \
  "seam violation: tests/Probes/Kit/PlantedSeamPartsTests.cpp includes Probes/Seam/SearchedSettingsWindowAccess.h" \
  '#include "Probes/Seam/SearchedSettingsWindowAccess.h"'
refused "the seam asking a view what it is" Probes/Seam/PlantedDowncast.cpp \
  "seam downcast: Probes/Seam/PlantedDowncast.cpp:1:" \
  'const auto* item = dynamic_cast<const Item*>(view);'
refused "a probe asking a port what it is" Probes/Kit/PlantedPointerDowncast.cpp \
  "seam downcast: Probes/Kit/PlantedPointerDowncast.cpp:1:" \
  'auto item = std::dynamic_pointer_cast<Item>(port);'
refused "the seam including a probe area above it" Probes/Seam/PlantedKit.cpp \
  "area violation: Probes/Seam/PlantedKit.cpp (Probes/Seam) includes Probes/Kit" \
  "#include \"$(header Probes/Kit)\""
refused "a bar area including the seam" Vorlane/Controller/PlantedSeam.cpp \
  "layer violation: Vorlane/Controller/PlantedSeam.cpp (Vorlane) includes Probes" \
  '#include "Probes/Seam/BarReadings.h"'
refused "the controller including a concrete coordinator" Vorlane/Controller/PlantedCoordinator.cpp \
  "wiring violation: Vorlane/Controller/PlantedCoordinator.cpp (Vorlane/Controller) includes Vorlane/Render/RenderCoordinator.h" \
  '#include "Vorlane/Render/RenderCoordinator.h"'
refused "an area above a coordinator including it" Vorlane/Background/PlantedCoordinator.cpp \
  "wiring violation: Vorlane/Background/PlantedCoordinator.cpp (Vorlane/Background) includes Vorlane/Settings/SettingsCoordinator.h" \
  '#include "Vorlane/Settings/SettingsCoordinator.h"'
refused "product code including the tests" Engine/Model/PlantedTests.cpp \
  "layer violation: Engine/Model/PlantedTests.cpp (Engine) includes tests/" \
  '#include "tests/Support/MainThreadViolations.h"'

# Our own headers written any other way than in quotes from the root, even pointing down.
refused "own header in angle brackets" Engine/Model/PlantedForm.h \
  "include form: Engine/Model/PlantedForm.h" \
  "#include <$(header Platform/Json)>"
refused "own header beside the including file" Engine/Model/PlantedBeside.h \
  "include form: Engine/Model/PlantedBeside.h" \
  "#include \"$(basename "$(header Engine/Model)")\""

# An area above, in every library that has areas.
refused "Platform area above" Platform/Numbers/PlantedArea.h \
  "area violation: Platform/Numbers/PlantedArea.h (Platform/Numbers) includes Platform/Simulated" \
  "#include \"$(header Platform/Simulated)\""
refused "Engine area above" Engine/Common/PlantedArea.h \
  "area violation: Engine/Common/PlantedArea.h (Engine/Common) includes Engine/Loading" \
  "#include \"$(header Engine/Loading)\""
refused "Sources area above" Sources/Windows/PlantedArea.h \
  "area violation: Sources/Windows/PlantedArea.h (Sources/Windows) includes Sources/Composition" \
  "#include \"$(header Sources/Composition)\""
refused "Strategies area above" Strategies/Layout/PlantedArea.h \
  "area violation: Strategies/Layout/PlantedArea.h (Strategies/Layout) includes Strategies/Chrome" \
  "#include \"$(header Strategies/Chrome)\""
refused "Hosting area above" Hosting/Stores/PlantedArea.h \
  "area violation: Hosting/Stores/PlantedArea.h (Hosting/Stores) includes Hosting/History" \
  "#include \"$(header Hosting/History)\""
refused "Vorlane area above" Vorlane/ItemViews/PlantedArea.h \
  "area violation: Vorlane/ItemViews/PlantedArea.h (Vorlane/ItemViews) includes Vorlane/Shell" \
  "#include \"$(header Vorlane/Shell)\""
refused "probe area above" Probes/Kit/PlantedArea.h \
  "area violation: Probes/Kit/PlantedArea.h (Probes/Kit) includes Probes/Menus" \
  "#include \"$(header Probes/Menus)\""
refused "the probes' support including the kit above it" Probes/Support/PlantedArea.cpp \
  "area violation: Probes/Support/PlantedArea.cpp (Probes/Support) includes Probes/Kit" \
  "#include \"$(header Probes/Kit)\""
refused "probe area above another probe area" Probes/Stores/PlantedArea.cpp \
  "area violation: Probes/Stores/PlantedArea.cpp (Probes/Stores) includes Probes/Versions" \
  "#include \"$(header Probes/Versions)\""
refused "a probe area including the probes' tables" Probes/Menus/PlantedTable.cpp \
  "area violation: Probes/Menus/PlantedTable.cpp (Probes/Menus) includes Probes/ProbeTable.h, above every area of Probes" \
  '#include "Probes/ProbeTable.h"'
refused "relative include of an area above" Hosting/Stores/PlantedAreaRelative.h \
  "area violation: Hosting/Stores/PlantedAreaRelative.h (Hosting/Stores) includes Hosting/History" \
  "#include \"../History/$(basename "$(header Hosting/History)")\""
refused "an area including a program's entry" Vorlane/Shell/PlantedEntry.cpp \
  "area violation: Vorlane/Shell/PlantedEntry.cpp (Vorlane/Shell) includes Vorlane/PlantedEntry.h" \
  '#include "Vorlane/PlantedEntry.h"'

# Folders and files outside the listed areas.
refused "a folder no order lists" Hosting/PlantedArea/Thing.h \
  "area out of order: Hosting/PlantedArea is not listed in docs/ARCHITECTURE.md" \
  "#pragma once"
refused "a loose file in a library" Sources/PlantedLoose.h \
  "area out of order: Sources/PlantedLoose.h lies outside every area of Sources" \
  "#pragma once"

# Third-party headers outside the part of Platform that links them.
refused "Qt in Engine" Engine/Model/PlantedQt.cpp \
  "third-party header outside its layer: Engine/Model/PlantedQt.cpp: #include <QString>" \
  "#include <QString>"
refused "Qt by module path in Hosting" Hosting/Files/PlantedQtPath.cpp \
  "third-party header outside its layer: Hosting/Files/PlantedQtPath.cpp: #include <QtCore/QString>" \
  "#include <QtCore/QString>"
refused "Qt in quotes in Sources" Sources/Common/PlantedQtQuoted.cpp \
  "third-party header outside its layer: Sources/Common/PlantedQtQuoted.cpp" \
  '#include "QXmlStreamReader"'
refused "GIO in Hosting" Hosting/Files/PlantedGio.cpp \
  "third-party header outside its layer: Hosting/Files/PlantedGio.cpp: #include <gio/gio.h>" \
  "#include <gio/gio.h>"
refused "xcb in a program" Vorlane/Shell/PlantedXcb.cpp \
  "third-party header outside its layer: Vorlane/Shell/PlantedXcb.cpp: #include <xcb/xcb.h>" \
  "#include <xcb/xcb.h>"
refused "a GUI module in the platform library" Platform/Scheduling/PlantedGui.cpp \
  "third-party header outside its layer: Platform/Scheduling/PlantedGui.cpp: #include <QWindow>" \
  "#include <QWindow>"
refused "Qt in the live X11 desktop" Platform/X11/PlantedQt.cpp \
  "third-party header outside its layer: Platform/X11/PlantedQt.cpp: #include <QString>" \
  "#include <QString>"
refused "a desktop xcb extension in the UI kit" Platform/UI/PlantedXinput.cpp \
  "third-party header outside its layer: Platform/UI/PlantedXinput.cpp: #include <xcb/xinput.h>" \
  "#include <xcb/xinput.h>"
refused "the web engine in the UI kit" Platform/UI/PlantedEngine.cpp \
  "third-party header outside its layer: Platform/UI/PlantedEngine.cpp: #include <QWebEngineView>" \
  "#include <QWebEngineView>"
refused "the web engine exposed by a canvas header" Platform/Web/PlantedExposed.h \
  "third-party header exposed: Platform/Web/PlantedExposed.h: #include <QWebEnginePage>" \
  "#include <QWebEnginePage>"
refused "Qt Network in the platform library" Platform/Storage/PlantedNetwork.cpp \
  "third-party header outside its layer: Platform/Storage/PlantedNetwork.cpp: #include <QNetworkAccessManager>" \
  "#include <QNetworkAccessManager>"
refused "Qt Network in the self-checks' support" Probes/Support/PlantedNetwork.cpp \
  "third-party header outside its layer: Probes/Support/PlantedNetwork.cpp: #include <QTcpServer>" \
  "#include <QTcpServer>"
refused "Qt Network in the updater outside its network module" Platform/Update/PlantedNetwork.cpp \
  "third-party header outside its layer: Platform/Update/PlantedNetwork.cpp: #include <QNetworkReply>" \
  "#include <QNetworkReply>"
refused "Qt Network exposed by a header of the updater's network module" \
  Platform/Update/Module/PlantedExposed.h \
  "third-party header exposed: Platform/Update/Module/PlantedExposed.h: #include <QNetworkReply>" \
  "#include <QNetworkReply>"
refused "ICU exposed by a platform header" Platform/Text/PlantedExposed.h \
  "third-party header exposed: Platform/Text/PlantedExposed.h: #include <unicode/uchar.h>" \
  "#include <unicode/uchar.h>"
refused "Qt in a probe area" Probes/Menus/PlantedQt.cpp \
  "third-party header outside its layer: Probes/Menus/PlantedQt.cpp: #include <QWidget>" \
  "#include <QWidget>"
refused "the web engine in the probes' support" Probes/Support/PlantedEngine.cpp \
  "third-party header outside its layer: Probes/Support/PlantedEngine.cpp: #include <QWebEngineView>" \
  "#include <QWebEngineView>"
refused "Qt exposed by a header of the probes' support" Probes/Support/PlantedExposed.h \
  "third-party header exposed: Probes/Support/PlantedExposed.h: #include <QWidget>" \
  "#include <QWidget>"
refused "a header of no known family" Engine/Model/PlantedUnknown.cpp \
  "unknown header: Engine/Model/PlantedUnknown.cpp: #include <boost/optional.hpp>" \
  "#include <boost/optional.hpp>"
refused "an include of a computed name" Engine/Model/PlantedMacro.cpp \
  "unreadable include: Engine/Model/PlantedMacro.cpp" \
  "#define PLANTED <vector>" "#include PLANTED"

# What the rules allow stays allowed.
accepted "a GUI module in the UI kit" Platform/UI/PlantedGui.cpp "#include <QWindow>"
accepted "GIO and Qt's XML reader in the platform library" Platform/Files/PlantedGio.cpp \
  "#include <gio/gio.h>" "#include <QXmlStreamReader>"
accepted "the web canvas on the UI kit and the web engine" Platform/Web/PlantedKit.cpp \
  "#include \"$(header Platform/UI)\"" "#include <QWebEngineView>"
accepted "the updater on OpenSSL" Platform/Update/PlantedCrypto.cpp "#include <openssl/evp.h>"
accepted "the updater's network module on Qt Network" Platform/Update/Module/PlantedNetwork.cpp \
  "#include <QNetworkAccessManager>"
accepted "the program's wiring on a concrete coordinator" Vorlane/Wiring/PlantedCoordinator.cpp \
  '#include "Vorlane/Towers/TowerCoordinator.h"'
accepted "the shell on the software updater" Vorlane/Shell/PlantedUpdater.cpp \
  "#include \"$(header Platform/Update)\""
accepted "Hosting on the live X11 desktop" Hosting/Input/PlantedDesktop.cpp \
  "#include \"$(header Platform/X11)\""
accepted "standard, system and JSON headers anywhere" Engine/Model/PlantedStandard.h \
  "#include <vector>" "#include <sys/stat.h>" "#include <unistd.h>" "#include <nlohmann/json.hpp>"
accepted "an area below" Hosting/History/PlantedBelow.h "#include \"$(header Hosting/Stores)\""
accepted "a probe area below" Probes/Versions/PlantedBelow.cpp \
  "#include \"$(header Probes/Stores)\"" "#include \"$(header Probes/Kit)\"" \
  "#include \"$(header Probes/Support)\""
accepted "the probes' support on Qt Widgets and Qt Core" Probes/Support/PlantedQt.cpp \
  "#include <QWidget>" "#include <QSocketNotifier>"
accepted "the probes' tables on their areas" Probes/PlantedTable.cpp "#include \"$(header Probes/Versions)\""
accepted "the bar's entry on the self-checks" Vorlane/PlantedEntry.cpp "#include \"$(header Probes)\""
accepted "the self-checks on the seam and the bar's public ports" Probes/Kit/PlantedBar.cpp \
  '#include "Probes/Seam/BarReadings.h"' '#include "Probes/Seam/BarDriving.h"' \
  '#include "Probes/Seam/BarHandle.h"' '#include "Vorlane/Controller/ControllerPorts.h"' \
  '#include "Vorlane/Drag/DragSession.h"'
accepted "the seam on the bar's coordinators and parts, its own parts and Qt Widgets" \
  Probes/Seam/PlantedParts.cpp '#include "Vorlane/Input/InputRouterParts.h"' \
  '#include "Vorlane/Controller/BarController.h"' '#include "Probes/Seam/BarHandle.h"' \
  '#include "Vorlane/Render/RenderPassParts.h"' '#include "Vorlane/Towers/TowerCoordinator.h"' \
  '#include "Probes/Seam/BarSeamParts.h"' "#include <QWidget>"
accepted "a probe test on the seam, gtest and its own support" tests/Probes/Kit/PlantedSeamTests.cpp \
  '#include "Probes/Seam/BarReadings.h"' '#include <gtest/gtest.h>' \
  '#include "tests/Probes/ProbeTestSupport.h"'

result=$("$check" "$scratch" 2>&1)
status=$?
unplant
if [ $status -ne 1 ]; then
  report "the planted violations: status $status, not 1"
fi
for index in "${!names[@]}"; do
  if grep -qF -- "${expectations[$index]}" <<<"$result"; then
    passed=$((passed + 1))
  else
    report "${names[$index]}: no line holding '${expectations[$index]}'"
  fi
done
[ $failures -eq 0 ] || echo "$result"

for index in "${!accepted_files[@]}"; do
  plant "${accepted_files[$index]}" "${accepted_lines[$index]}"
done
result=$("$check" "$scratch" 2>&1)
status=$?
unplant
if [ $status -ne 0 ]; then
  report "includes the rules allow (${accepted_names[*]}): refused"
  echo "$result"
else
  passed=$((passed + ${#accepted_names[@]}))
fi

# The list of files still to move only shrinks: a listed file that reaches no further than the
# seam is refused, and so is a listed file that is not there.
clean=Probes/Kit/PlantedClean.cpp
printf '%s\n' '#include "Probes/Seam/BarReadings.h"' >"$scratch/$clean"
cp "$scratch/scripts/probe-seam-pending" "$scratch/pending.kept"
printf '%s\n' "$clean" Probes/Kit/PlantedMissing.cpp >>"$scratch/scripts/probe-seam-pending"
result=$("$check" "$scratch" 2>&1)
status=$?
mv "$scratch/pending.kept" "$scratch/scripts/probe-seam-pending"
rm -f "$scratch/$clean"
for expected in "seam list: $clean includes only the seam" \
  "seam list: Probes/Kit/PlantedMissing.cpp is listed in scripts/probe-seam-pending but is no file"; do
  if [ $status -eq 1 ] && grep -qF -- "$expected" <<<"$result"; then
    passed=$((passed + 1))
  else
    report "the seam list: no line holding '$expected' (status $status)"
    echo "$result"
  fi
done

# The order is the architecture notes' tables: a folder whose row is taken out of its table is
# refused, and notes without a library's table refuse the whole check.
notes="$scratch/docs/ARCHITECTURE.md"
cp "$notes" "$scratch/notes.kept"
grep -v '^| `System` |' "$scratch/notes.kept" >"$notes"
result=$("$check" "$scratch" 2>&1)
status=$?
expected="area out of order: Probes/System is not listed in docs/ARCHITECTURE.md"
if [ $status -eq 1 ] && grep -qF -- "$expected" <<<"$result"; then
  passed=$((passed + 1))
else
  report "a row taken out of the notes: no line holding '$expected' (status $status)"
  echo "$result"
fi
sed 's/^### Engine.s areas$/### Engine/' "$scratch/notes.kept" >"$notes"
result=$("$check" "$scratch" 2>&1)
status=$?
expected="docs/ARCHITECTURE.md has no area table for engine"
if [ $status -eq 1 ] && grep -qF -- "$expected" <<<"$result"; then
  passed=$((passed + 1))
else
  report "notes without Engine's table: no line holding '$expected' (status $status)"
  echo "$result"
fi
mv "$scratch/notes.kept" "$notes"

echo "$passed passed, $failures failed"
[ $failures -eq 0 ]

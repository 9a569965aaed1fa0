// The document drop probe: files dragged from outside onto a fixture bar whose three window
// items belong to the fixture editor (which opens text), the fixture viewer (which does not) and
// an application installed nowhere. Driving the bar's drop target as a drag would, it checks
// that only the hovered item is marked and every mark goes with the drag; that a drop on the
// accepting item opens the document there (launching the editor when it was not running) and
// leaves the file's bytes alone; that the viewer, the uninstalled application and a mixed
// payload refuse; the Trash, pinning, group and sweep legs; and that the saved configuration
// holds the rule that hides the mark and nothing of the drop, while an item with its mark
// hidden still takes the document. It ends with "OK|FAIL DOC-DROP-1 failed=[...]
// unmeasured=[...]" and exits 0 or 1.
#pragma once

#include "Probes/Kit/ProbeRun.h"

namespace vorlane::probes {

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runDocumentDropProbe(const ProbeRun& run);

} // namespace vorlane::probes

// Four legs of the document drop probe, run in this order after the refusals: a text file
// dropped on the Trash item, an application dropped past the last item and pinned, a document
// dropped on the per-application group of the accepting application's windows, and an image
// swept across every item followed by a press on the first one. Each reports through the run's
// report and ends every drag it starts before it finishes. Main thread only.
#pragma once

#include "Probes/FileItems/DocumentDropDriving.h"

namespace vorlane::probes::DocumentDrop {

// "ac6" (or its skip) and the line "PROBE ac6-note: fixtureStillAtItsPath=<b>".
platform::Task<void> runTrashLeg(DropRun run);
// "ac7" or its skip.
platform::Task<void> runPinLeg(DropRun run);
// "ac9-app-group" and "ac9-document-shown" (or their skips). Grouping by application is on for
// the leg and off again after it, as the fixture bar keeps it.
platform::Task<void> runAppGroupLeg(DropRun run);
// "ac10-single-mark" when two items are marked at one stop, then "ac10".
platform::Task<void> runHoverSweepLeg(DropRun run);

} // namespace vorlane::probes::DocumentDrop

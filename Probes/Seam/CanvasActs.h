// The two steps the bar's stop takes on its background canvas, for a check that must take one
// on a bar it keeps running: the canvas watchdog cancelled, so its own ticks cannot change what
// the check reads of the page, and the installed background surface taken out, so the check can
// see what the bar does once no canvas page is worn. No act of a person takes either on a running
// bar (quitting takes both). Main thread only; on a bar without the program's settings
// coordinator each does nothing.
#pragma once

namespace vorlane {

class BarController;

namespace driving {

void cancelCanvasWatchdog(BarController& bar);
void removeBarSurfaceAsAtStop(BarController& bar);

} // namespace driving

} // namespace vorlane

// The acts a check takes on a running bar's chrome and presence, each as the bar takes it itself
// after a change a person made: the chrome extension loaded and applied again (what every write
// of a chrome setting ends in), the presence decided again, the panel shown, the active item
// marked, and the reveal watches stopped. No control of the settings window runs one of these
// alone; a check runs them alone so that what it measures follows from that one step and not
// from the rest of a write's live apply. Main thread only; on a bar without the part each names,
// each does nothing.
#pragma once

#include <map>
#include <string>

namespace vorlane {

class BarController;

namespace driving {

// The chrome extension loaded again from the stored settings, as the bar's start loads it.
void loadChrome(BarController& bar);
// The chrome applied again at once, without an animation, as a chrome setting's write applies it.
void applyChromeAgain(BarController& bar);
// The bar's presence (shown, hidden, revealed at the edge) decided again from the chrome.
void applyPresence(BarController& bar);
// The reveal watches (at the edge, and in full screen) stopped, as the bar's stop stops them.
void stopRevealWatches(BarController& bar);
// The bar's panel shown, as the bar's start shows it.
void showPanel(BarController& bar);
// The item of the active application marked, as the render pass marks it when the active
// application changes.
void markActiveItem(BarController& bar);
// Chrome values put into the stored chrome settings as text, the other keys kept: no undo step,
// no save and no live apply. A check whose legs each start from a presence of their own sets it
// so, then decides the presence once (`applyPresence`), so no leg's debounce or reveal is set off
// by the seeding itself. No user act serves: no control of the settings window writes without
// its live apply, and that apply decides the presence on each key as it lands, so the legs would
// start from the debounces and reveals of the keys between.
void seedChromeValuesWithoutStep(BarController& bar,
                                 const std::map<std::string, std::string>& values);

} // namespace driving

} // namespace vorlane

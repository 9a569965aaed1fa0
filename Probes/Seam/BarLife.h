// The bar's life as a check's fixture runs it: brought to life once the fixture has built it and
// taken apart at the end, as the shell starts the bar it built and stops it at termination; and
// the extensions a bar that is never started loads so its settings panes exist. These are the
// fixture's set-up and tear-down, not acts of a user. Main thread only.
#pragma once

namespace vorlane {

class BarController;

namespace driving {

// The bar brought to life (stores seeded, built-in extensions loaded, configuration loaded,
// monitors installed, first refresh), once, right after it was built.
void startBar(BarController& bar);
// The bar taken apart in its fixed order, as at termination; nothing on a bar never started.
void stopBar(BarController& bar);
// The built-in extensions and then the shortcuts feature loaded, in the order start loads them,
// on a bar that is never started but whose settings panes must exist.
void loadExtensionsUnstarted(BarController& bar);

} // namespace driving

} // namespace vorlane

// Keeping an application on the bar as the item menu's Keep in Bar row keeps it: through the
// bar's input port, which pins or unpins the application's launcher and asks for one save. A
// check that keeps an application no item shows yet (so no menu of its own can be opened) takes
// the row's own entry. Main thread only.
#pragma once

#include <string>

namespace vorlane {

class BarController;

namespace driving {

// The application pinned (`keep`) or unpinned as a launcher kept on the bar.
void keepApplicationInBar(BarController& bar, const std::string& bundleID, bool keep);

} // namespace driving

} // namespace vorlane

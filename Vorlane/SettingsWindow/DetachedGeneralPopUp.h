// A General page pop-up made by the page's own control factory where no window shows it, an entry
// chosen as a person picks it: what it shows comes from the actions' read, and a choice goes
// through the actions' write.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct SettingsHostActions;

// The control of `viewKey`, made over `actions` with no host, its entry at `index` chosen; the
// entries' titles in order. None, choosing nothing, when the key resolves to no control or to one
// that is no pop-up; an index the pop-up lacks chooses nothing. Main thread.
std::optional<std::vector<std::string>>
chooseDetachedGeneralPopUpEntry(const std::string& viewKey, const SettingsHostActions& actions,
                                int index);

} // namespace vorlane

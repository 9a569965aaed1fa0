// A General page checkbox made by the page's own control factory where no window shows it, read
// and clicked as a person clicks it: what it shows comes from the actions' read, and a click goes
// through the actions' write.
#pragma once

#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane {

struct SettingsHostActions;

// Whether the control of `viewKey`, made over `actions` with no host, shows checked; none when
// the key resolves to no control or to one that is no checkbox. Main thread.
std::optional<bool> detachedGeneralCheckboxState(const std::string& viewKey,
                                                 const SettingsHostActions& actions);

// The same control made and clicked once, as a click on it runs; whether it shows checked after
// the click, none as above (nothing is clicked then). Main thread.
std::optional<bool> clickDetachedGeneralCheckbox(const std::string& viewKey,
                                                 const SettingsHostActions& actions);

// Every action inert but the shared-file explanation's read and write, which go to `defaults` as
// the bar's own go to the defaults it was given (read as on without any).
SettingsHostActions explainSharedFileOnlyActions(std::shared_ptr<platform::UserDefaults> defaults);

} // namespace vorlane

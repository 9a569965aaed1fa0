// The settings checks that build no bar stand the settings window's model up the same way: the
// bar's built-ins loaded into registries of the check's own, their declared panes kept, the
// chrome values of the stored configuration read once, and a settings model over those panes
// merging the grouping and badge pages as the program merges them.
#pragma once

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Extensions/ServiceTable.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Probes/Kit/ProbeReport.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

struct ProbeSettingsHost {
    std::shared_ptr<DeclaredSettingsPaneRegistry> panes;
    std::shared_ptr<BadgeKindUnionRegistry> kinds;
    std::shared_ptr<ExtensionLoader> loader;
};
// Registries of the check's own with `services` for the extensions it loads, and a loader over
// them that trusts only the bundled built-ins; nothing loaded yet.
ProbeSettingsHost makeProbeSettingsHost(ServiceTable::Services services = {});

// The chrome values of the stored configuration, read once; none when there is none or it does
// not decode, which `tag` prints a line about ("<tag>: config=absent, <without> at their
// declared defaults").
using StoredChromeValues = std::optional<std::map<std::string, std::string>>;
StoredChromeValues readStoredChromeValues(ProbeReport& report, std::string_view tag,
                                          std::string_view without);

// The settings model over `panes` as the program builds its own, the grouping and badge
// extensions' pages merged.
std::shared_ptr<const SettingsHostModel>
probeSettingsModel(std::shared_ptr<DeclaredSettingsPaneRegistry> panes, SettingsHostPages pages,
                   SettingsHostModel::SettingValue values);

} // namespace vorlane::probes

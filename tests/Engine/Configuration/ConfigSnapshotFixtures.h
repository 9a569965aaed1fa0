// Small builders of configuration snapshots shared by the configuration tests.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"

#include <string>
#include <vector>

namespace vorlane::testing {

// A bag with one integer setting, so that bags of different selections tell apart.
inline SettingsBag bagWith(const std::string& key, std::int64_t value) {
    SettingsBag bag;
    bag.values.emplace(key, SettingsValue::integer(value));
    return bag;
}

inline std::vector<SourceSelection> sourcesNamed(const std::vector<std::string>& ids) {
    std::vector<SourceSelection> sources;
    for (const auto& id : ids) {
        sources.push_back(SourceSelection{id, SettingsBag::empty()});
    }
    return sources;
}

inline std::vector<ExtensionSelection> extensionsNamed(const std::vector<std::string>& ids) {
    std::vector<ExtensionSelection> extensions;
    for (const auto& id : ids) {
        extensions.push_back(ExtensionSelection{id, SettingsBag::empty()});
    }
    return extensions;
}

// A snapshot choosing these extensions, with default chrome and one section.
inline ConfigSnapshot snapshotOf(const std::string& layoutManager, const std::string& expansion,
                                 const std::string& chrome, const std::vector<std::string>& sources,
                                 const std::vector<std::string>& extensionSettings = {}) {
    return ConfigSnapshot{
        StrategySelection{layoutManager, SettingsBag::empty()},
        StrategySelection{expansion, SettingsBag::empty()},
        StrategySelection{chrome, SettingsBag::empty()},
        ChromeConfig{},
        SectionModel{{SectionSpec{"main", MainAlign::start}}, "main"},
        sourcesNamed(sources),
        extensionsNamed(extensionSettings),
    };
}

// The shipped strategy choices.
inline const std::string flex = "app.vorlane.layout.flex";
inline const std::string tower = "app.vorlane.hovertower";
inline const std::string chromeID = "app.vorlane.chrome";

} // namespace vorlane::testing

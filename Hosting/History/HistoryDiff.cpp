// Labels of the configuration areas that changed.
#include "Hosting/History/HistoryDiff.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"

#include <algorithm>
#include <set>

namespace vorlane {

std::vector<std::string> HistoryDiff::summarize(const ConfigSnapshot* from,
                                                const ConfigSnapshot& to) {
    if (from == nullptr) {
        return {initialSnapshotLabel};
    }
    std::vector<std::string> labels;
    if (from->layoutManager != to.layoutManager) {
        labels.emplace_back("layout");
    }
    if (from->expansionStrategy != to.expansionStrategy) {
        labels.emplace_back("tower");
    }
    if (from->chromeStrategy != to.chromeStrategy) {
        labels.emplace_back("chrome strategy");
    }
    if (from->chrome != to.chrome) {
        labels.emplace_back("chrome");
    }
    if (from->sections != to.sections) {
        labels.emplace_back("sections");
    }
    if (from->sources != to.sources) {
        labels.emplace_back("sources");
    }
    if (from->extensionSettings != to.extensionSettings) {
        labels.emplace_back("extension settings");
    }
    return labels;
}

namespace {

void addChangedKeys(const std::string& id, const SettingsBag& from, const SettingsBag& to,
                    std::vector<SettingsField>& fields) {
    std::set<std::string> keys;
    for (const auto& [key, value] : from.values) {
        const auto found = to.values.find(key);
        if (found == to.values.end() || !(found->second == value)) {
            keys.insert(key);
        }
    }
    for (const auto& [key, value] : to.values) {
        if (!from.values.contains(key)) {
            keys.insert(key);
        }
    }
    for (const auto& key : keys) {
        fields.push_back({id, key});
    }
}

template <typename Selection>
void addChangedSelections(const std::vector<Selection>& from, const std::vector<Selection>& to,
                          std::vector<SettingsField>& fields) {
    for (const auto& now : to) {
        const auto before = std::find_if(from.begin(), from.end(),
                                         [&](const Selection& old) { return old.id == now.id; });
        if (before != from.end()) {
            addChangedKeys(now.id, before->settings, now.settings, fields);
        }
    }
}

// The chrome record's numbers and flags that differ, under the settings behind them.
void addChangedChrome(const ChromeConfig& from, const ChromeConfig& to,
                      std::vector<SettingsField>& fields) {
    const auto field = [](const ChromeSettingKey& setting) {
        return SettingsField{std::string(setting.owner == ChromeSettingOwner::chrome
                                             ? builtin::chrome
                                             : builtin::materials),
                             std::string(setting.key)};
    };
    for (const auto& number : chromeNumberFields) {
        if (from.*number.member != to.*number.member) {
            fields.push_back(field(number.setting));
        }
    }
    for (const auto& flag : chromeFlagFields) {
        if (from.*flag.member != to.*flag.member) {
            fields.push_back(field(flag.setting));
        }
    }
}

void addChangedStrategy(const StrategySelection& from, const StrategySelection& to,
                        std::vector<SettingsField>& fields) {
    if (from.id == to.id) {
        addChangedKeys(to.id, from.settings, to.settings, fields);
    }
}

} // namespace

std::vector<SettingsField> HistoryDiff::changedSettings(const ConfigSnapshot& from,
                                                        const ConfigSnapshot& to) {
    std::vector<SettingsField> fields;
    addChangedStrategy(from.layoutManager, to.layoutManager, fields);
    addChangedStrategy(from.expansionStrategy, to.expansionStrategy, fields);
    addChangedStrategy(from.chromeStrategy, to.chromeStrategy, fields);
    addChangedSelections(from.sources, to.sources, fields);
    addChangedSelections(from.extensionSettings, to.extensionSettings, fields);
    addChangedChrome(from.chrome, to.chrome, fields);
    return fields;
}

} // namespace vorlane

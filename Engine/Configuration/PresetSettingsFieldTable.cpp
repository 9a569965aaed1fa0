// Running preset settings fields in both directions against the live settings store.
#include "Engine/Configuration/PresetSettingsFieldTable.h"

#include "Platform/Scheduling/MainThread.h"

namespace vorlane::PresetSettingsFieldTable {

std::map<std::string, SettingsBag> build(const std::vector<PresetSettingsField>& fields,
                                         const SettingsStore& store) {
    std::map<std::string, SettingsBag> projected;
    for (const auto& field : fields) {
        platform::assertMainThread("PresetSettingsFieldTable.build");
        projected.insert_or_assign(field.extensionID,
                                   field.projectForBuild(store.bag(field.extensionID)));
    }
    return projected;
}

void apply(const std::vector<PresetSettingsField>& fields,
           const std::map<std::string, SettingsBag>& selections, SettingsStore& store) {
    if (selections.empty()) {
        return;
    }
    for (const auto& field : fields) {
        const auto selected = selections.find(field.extensionID);
        if (selected == selections.end()) {
            continue;
        }
        store.seed(field.transformForApply(selected->second), field.extensionID);
    }
}

} // namespace vorlane::PresetSettingsFieldTable

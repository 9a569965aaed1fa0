#include "Probes/Kit/BackgroundPickerOptions.h"

#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Probes/Seam/BarReadings.h"

namespace vorlane::probes {

std::vector<PickerOption> backgroundPickerOptions(const BarController& controller) {
    for (const auto& pane : inspection::settingsPanes(controller)) {
        for (const auto& section : pane.page.sections) {
            for (const auto& row : section.rows) {
                const auto* picker = row.control<SettingsPicker>();
                if (picker && picker->binding.key == BundledMaterialExtension::materialConfigKey) {
                    return picker->options;
                }
            }
        }
    }
    return {};
}

} // namespace vorlane::probes

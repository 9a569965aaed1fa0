// The shared configuration checks' fixture bar.
#include "Probes/SharedConfig/SharedConfigFixture.h"

#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

namespace vorlane::probes {

SharedConfigFixture buildSharedConfigFixture(const ProbeBarStage& stage,
                                             const std::string& spaceID) {
    SharedConfigFixture fixture;
    auto base = stage.barBase();
    if (!base) {
        return fixture;
    }
    fixture.modals = driving::recordConfigurationPanelModals(base->services);
    // The destinations are read from the bar once it exists: the model is made at the first
    // read and follows the panes the bar's extensions declare from then on.
    struct Reach {
        std::weak_ptr<BarController> bar;
        std::shared_ptr<const SettingsHostModel> model;
    };
    auto reach = std::make_shared<Reach>();
    base->services.settingsDestinations = [reach]() -> std::vector<SettingsRenderedDestination> {
        const auto bar = reach->bar.lock();
        if (!bar) {
            return {};
        }
        if (!reach->model) {
            reach->model = inspection::inertSettingsHostModelOver(*bar);
        }
        return reach->model ? reach->model->destinations()
                            : std::vector<SettingsRenderedDestination>{};
    };
    if (!stage.arrangement.writeIntoStoredState()) {
        return fixture;
    }
    fixture.bar = initForDragProbeServices(
        std::move(*base), probeStageScreen(stage), std::make_shared<DragProbeWindowService>(),
        emptyProbeSpace(spaceID), std::make_shared<DragProbeAppService>(), [] {}, [] {});
    reach->bar = fixture.bar;
    return fixture;
}

} // namespace vorlane::probes

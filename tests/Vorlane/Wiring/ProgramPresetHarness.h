// A controller over the recording doubles but with the program's own preset coordinator and a
// bar-state store, as the program has them; whatever the bar reads or writes stays in a scratch
// folder of the fixture's.
#pragma once

#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Storage/AtomicFile.h"
#include "Vorlane/Wiring/ProgramPresetCoordinator.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <memory>
#include <optional>
#include <utility>

namespace vorlane::test_support {

class ProgramPresetHarness : public ControllerHarness {
protected:
    void SetUp() override {
        ControllerHarness::SetUp();
        ConfigStore::setTestOverrideURL(scratch.path() / "config.vorlanepreset");
        BarStateStore::setTestOverrideURL(scratch.path() / "state.json");
    }
    void TearDown() override {
        ControllerHarness::TearDown();
        ConfigStore::setTestOverrideURL(std::nullopt);
        BarStateStore::setTestOverrideURL(std::nullopt);
    }

    // The harness's makers with the program's preset maker, and a lifetime that gains the
    // bar-state store the program always has (written through `hooks`).
    BarControllerFactories programPresetFactories(platform::AtomicWriteHooks hooks = {}) {
        auto f = factories();
        f.hostLifetime = [lifetime = f.hostLifetime,
                          hooks = std::move(hooks)](const std::shared_ptr<SpaceService>& spaces) {
            HostLifetimeServices services = lifetime(spaces);
            services.stateStore =
                std::make_shared<BarStateStore>(std::make_shared<StoreDamageLedger>(), hooks);
            return services;
        };
        f.preset = [this](const PresetParts& parts) {
            return makeProgramPresetCoordinator(parts, std::make_shared<StoreDamageLedger>(),
                                                executor);
        };
        return f;
    }

    ScratchFolder scratch;
};

} // namespace vorlane::test_support

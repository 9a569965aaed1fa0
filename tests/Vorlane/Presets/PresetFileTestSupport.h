// The preset coordinator of PresetFixture rebuilt with what the save and load commands need:
// scripted panels, settings destinations that make three parts (two with values in the live
// settings, one without), and a seam of the saved file's atomic write. The part offer is made of
// widgets, so the suite keeps a GUI application.
#pragma once

#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Vorlane/Presets/ScriptedPresetPanels.h"
#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"
#include "tests/Vorlane/Presets/PresetPartsSupport.h"
#include "tests/Vorlane/Presets/PresetTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::test_support {

inline const std::string alphaID = "app.example.alpha";
inline const std::string betaID = "app.example.beta";
inline const std::string gammaID = "app.example.gamma";

class PresetFileFixture : public PresetFixture {
protected:
    static void SetUpTestSuite() { GuiApplication::acquire(); }
    static void TearDownTestSuite() { GuiApplication::release(); }

    void SetUp() override {
        PresetFixture::SetUp();
        SettingsBag alpha;
        alpha.values.emplace("size", SettingsValue::integer(3));
        settings->seed(std::move(alpha), alphaID);
        SettingsBag beta;
        beta.values.emplace("tone", SettingsValue::text("red"));
        settings->seed(std::move(beta), betaID);
        destinations = {
            destination(alphaID, "Alpha", {section(alphaID, {toggleRow("size")})}),
            destination(betaID, "Beta", {section(betaID, {toggleRow("tone")})}, "Looks"),
            destination(gammaID, "Gamma", {section(gammaID, {toggleRow("unset")})}),
        };
        rebuild();
    }

    void rebuild(platform::AtomicWriteHooks fileHooks = {}) {
        auto parts = test_support::presetPartsOverFreshStores(settings, resolution, ledger);
        parts.materials = materials;
        parts.history = history;
        parts.defaults = defaults;
        parts.executor = &executor;
        parts.configURL = [this] { return configURL(); };
        parts.stateURL = [this] { return stateURL(); };
        parts.settingsDestinationsRead = [this] { return destinations; };
        parts.panels = toolkitPanels ? toolkitPanels : panels;
        parts.presetFileWriteHooks = std::move(fileHooks);
        coordinator = PresetCoordinator::create(std::move(parts));
        coordinator->setHost(host);
    }

    std::vector<SharedConfigPart> offeredParts() const {
        return SharedConfigPartCatalog::parts(destinations);
    }
    SharedConfigPartSelection selecting(std::set<std::string> ids) const {
        return SharedConfigPartSelection(offeredParts(), std::move(ids));
    }
    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }

    std::vector<SettingsRenderedDestination> destinations;
    std::shared_ptr<ScriptedPresetPanels> panels = std::make_shared<ScriptedPresetPanels>();
    // Used instead of the scripted panels when set.
    std::shared_ptr<PresetPanels> toolkitPanels;
};

} // namespace vorlane::test_support

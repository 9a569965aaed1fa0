// The settings window's ports on the bar controller, its presets port and the bar's own: stepping
// through the retained versions from the version shown, keeping the one shown, the shipped
// presets, and answering as without a bar once the controller is gone.
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Controller/SettingsWindowPresets.h"

#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

HistoryEntry version(std::string id) {
    HistoryEntry entry;
    entry.id = std::move(id);
    return entry;
}

class SettingsBarPortTest : public test_support::ControllerHarness {
protected:
    // A started bar is stopped, so the monitors it installed go with it.
    void TearDown() override {
        if (controller) {
            controller->stop();
        }
        ControllerHarness::TearDown();
    }
    std::shared_ptr<SettingsWindowPresets> started() {
        build();
        controller->start();
        executor.runUntilIdle();
        trace->clear();
        return controller->settingsWindowPresets();
    }
    // The versions being scrubbed and the place of the one shown.
    void previewing(std::optional<std::int64_t> position) {
        preset->preview.entries =
            std::vector<HistoryEntry>{version("A"), version("B"), version("C")};
        preset->preview.position = position;
    }
};

TEST_F(SettingsBarPortTest, HistoryStepsMoveFromTheVersionShown) {
    const auto bar = started();
    struct Case {
        std::optional<std::int64_t> position;
        HistoryStepPresentation status;
        std::vector<std::string> back;
        std::vector<std::string> forward;
        std::vector<std::string> apply;
    };
    const std::vector<Case> cases = {
        // Not previewing yet: back shows the newest version.
        {std::nullopt, {true, false, false}, {"preset.preview C"}, {}, {}},
        {0, {false, true, true}, {}, {"preset.preview B"}, {"preset.commit A"}},
        {1, {true, true, true}, {"preset.preview A"}, {"preset.preview C"}, {"preset.commit B"}},
        {2, {true, false, true}, {"preset.preview B"}, {}, {"preset.commit C"}},
    };
    for (const auto& c : cases) {
        const auto label = c.position ? std::to_string(*c.position) : std::string("none");
        previewing(c.position);
        EXPECT_EQ(bar->historyStepStatus(), c.status) << label;
        bar->stepHistoryBack();
        EXPECT_EQ(traceOf({"preset.preview", "preset.commit"}), c.back) << label;
        trace->clear();
        bar->stepHistoryForward();
        EXPECT_EQ(traceOf({"preset.preview", "preset.commit"}), c.forward) << label;
        trace->clear();
        bar->applyHistoryStep();
        EXPECT_EQ(traceOf({"preset.preview", "preset.commit"}), c.apply) << label;
        trace->clear();
    }
}

TEST_F(SettingsBarPortTest, WithoutRetainedVersionsThereIsNothingToStepTo) {
    const auto bar = started();
    EXPECT_EQ(bar->historyStepStatus(), HistoryStepPresentation::unavailable());
    bar->stepHistoryBack();
    bar->stepHistoryForward();
    bar->applyHistoryStep();
    EXPECT_TRUE(traceOf({"preset.preview", "preset.commit"}).empty());
}

TEST_F(SettingsBarPortTest, ShippedPresetsApplyFromTheSettings) {
    const auto bar = started();
    bar->applyShippedPreset(2);
    EXPECT_EQ(traceOf({"preset.applyFlagshipPreset"}),
              std::vector<std::string>{"preset.applyFlagshipPreset 2 true"});
    preset->presetName = "keel";
    EXPECT_EQ(bar->activePresetName(), "keel");
}

TEST_F(SettingsBarPortTest, OnceTheControllerIsGoneItAnswersAsWithoutABar) {
    const auto bar = started();
    const auto port = controller->settingsBarPort();
    previewing(1);
    controller->stop();
    controller.reset();
    forgetParts();
    trace->clear();
    EXPECT_EQ(port->panes(), nullptr);
    EXPECT_EQ(bar->historyStepStatus(), HistoryStepPresentation::unavailable());
    EXPECT_FALSE(bar->previewHistoryVersion("A"));
    bar->stepHistoryBack();
    bar->applyShippedPreset(0);
    EXPECT_EQ(traceOf({"preset.preview", "preset.applyFlagshipPreset", "settings."}),
              std::vector<std::string>{});
}

} // namespace
} // namespace vorlane

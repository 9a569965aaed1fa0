// The program's settings coordinator over a controller of recording doubles: a settings write
// reaches the live bar through the controller, saves once per burst and mints through the preset
// coordinator.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/Worker.h"
#include "Vorlane/Wiring/ProgramSettingsCoordinator.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using namespace std::chrono_literals;

// Links the program's settings coordinator to a controller made of doubles, then checks settings
// writes by the lines they leave in the shared trace and by the values in the live settings store.
// A test calls startWithProgramSettings first, writes, drains the executor and then reads the
// trace; saved undo steps also need the clock moved on.
class ProgramSettingsWiring : public test_support::ControllerHarness {
protected:
    void TearDown() override {
        // Input is null when a test never built a controller, hence the check. The settings
        // coordinator is let go before the harness takes down the controller it was linked to.
        if (input && input->clickMonitor) {
            input->clickMonitor->dispose();
        }
        settings.reset();
        ControllerHarness::TearDown();
    }

    // A started controller with the program's settings coordinator as its host's.
    void startWithProgramSettings(BackgroundServices background = {}) {
        // The order matters: build comes before settingsParts is dereferenced, and the link is
        // made before start so the coordinator is connected while the controller starts up. The
        // trace is cleared last, so tests count just the lines their own writes cause.
        build();
        settings = std::make_shared<ProgramSettingsCoordinator>(*settingsParts, executor,
                                                                std::move(background));
        settings->link(controller->coordinatorLinks().settings);
        controller->start();
        executor.runUntilIdle();
        trace->clear();
    }

    // The stored media services over a fresh folder.
    BackgroundServices storedMedia() {
        BackgroundServices services;
        services.assets = assets;
        // Measurements use the same folder as the asset store, so a picture stored by its hash can
        // also be measured.
        services.measurements = AssetMeasurements::create(scratch.path(), worker, executor);
        // A plain pointer to the fixture's worker, which must therefore outlive the coordinator
        // given these services.
        services.worker = &worker;
        return services;
    }
    std::string storePicture(int width, int height) {
        QImage image(width, height, QImage::Format_Mono);
        // A new QImage holds uninitialised pixels; filling it gives the same picture on every run.
        image.fill(0);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "PNG"));
        auto write = assets->store(std::vector<std::uint8_t>(data.begin(), data.end()));
        // The store answers through a task, so the executor is run before its result is read. The
        // hash returned is what ImageRef::file takes to name the picture.
        executor.runUntilIdle();
        return write.result().hash;
    }
    void pin(std::optional<BarMaterial> material) {
        const auto host = settings->barHost().lock();
        // The ASSERT leaves this helper, not the test that called it.
        ASSERT_NE(host, nullptr);
        // Pinning sets the choice on the host, and applyBarMaterial then makes the background
        // follow it. Passing nullopt takes the pin away.
        host->setPinnedMaterial(std::move(material));
        settings->applyBarMaterial();
        executor.runUntilIdle();
    }
    // No value means the key was never written, while an empty string means a kind was recorded
    // and then cleared. The tests below rely on that difference.
    std::optional<std::string> mediaKind() const {
        return settingsStore()
            ->reader(builtin::materials)
            ->textValue(std::string(BundledMaterialExtension::mediaKindConfigKey));
    }

    // Members are built in the order declared, and the asset store's initialiser uses both the
    // worker and the scratch folder, so those two must stay above it. Destruction runs the other
    // way, so the store goes before them.
    platform::InlineWorker worker;
    test_support::ScratchFolder scratch;
    std::shared_ptr<AssetStore> assets = std::make_shared<AssetStore>(scratch.path(), worker);
    std::shared_ptr<ProgramSettingsCoordinator> settings;
};

TEST_F(ProgramSettingsWiring, PinnedStoredMediaIsDrawnRecordedAndSummedUp) {
    startWithProgramSettings(storedMedia());
    EXPECT_EQ(settings->backgroundCanvasKind(), BarMediaSummary::nothingChosen());
    // Unequal sides make a swapped width and height show up: the summary must read 9 by 4.
    const std::string hash = storePicture(9, 4);

    pin(BarMaterial::image(ImageRef::file(hash), MediaFill::fill, BarMaterial::defaultFallback));
    EXPECT_EQ(settings->mediaCanvas()->mediaRealizerHash(), hash);
    EXPECT_EQ(mediaKind(), std::optional<std::string>("image"));
    EXPECT_EQ(settings->background()->installedMaterial(), ResolvedBarMaterial::material("media"));
    EXPECT_EQ(settings->backgroundCanvasKind(), BarMediaSummary::drawing(9, 4));

    pin(std::nullopt);
    EXPECT_EQ(settings->mediaCanvas()->mediaRealizerHash(), std::nullopt);
    EXPECT_EQ(mediaKind(), std::optional<std::string>(""));
    EXPECT_EQ(settings->backgroundCanvasKind(), BarMediaSummary::nothingChosen());
}

TEST_F(ProgramSettingsWiring, WithoutTheStoredMediaServicesPinnedMediaIsUnreadable) {
    startWithProgramSettings();
    // Nothing was stored under this name and there is no store to ask. The summary must still tell
    // a pin that cannot be read from no pin, and no media kind is recorded.
    pin(BarMaterial::image(ImageRef::file(std::string(64, 'e')), MediaFill::fill,
                           BarMaterial::defaultFallback));
    EXPECT_EQ(settings->mediaCanvas()->mediaRealizerHash(), std::nullopt);
    EXPECT_EQ(settings->background()->installedView(), nullptr);
    EXPECT_EQ(settings->backgroundCanvasKind(), BarMediaSummary::unreadable());
    EXPECT_EQ(mediaKind(), std::nullopt);
}

TEST_F(ProgramSettingsWiring, WritingTheGroupingSwitchLoadsTheOtherSourceRefreshesAndSaves) {
    startWithProgramSettings();
    // Grouping must start on, or switching it off would change nothing and the checks after it
    // would prove little.
    ASSERT_TRUE(shape().groupedActive);

    settings->setGrouping(false);
    executor.runUntilIdle();
    EXPECT_FALSE(shape().groupedActive);
    EXPECT_TRUE(loader->hasLiveContributions(builtin::windows));
    EXPECT_FALSE(loader->hasLiveContributions(builtin::grouping));
    EXPECT_EQ(settingsStore()->reader(builtin::groupingSettings)->string("group-by-app"),
              std::optional<std::string>("false"));
    EXPECT_EQ(traceOf({"render.refresh"}).size(), 1u);
    EXPECT_EQ(traceOf({"preset.persist"}).size(), 1u);

    trace->clear();
    settings->setGrouping(false);
    executor.runUntilIdle();
    EXPECT_TRUE(trace->empty()) << "grouping already off: nothing to write";
}

TEST_F(ProgramSettingsWiring, TenWritesInOneTurnSaveOnceAndSettleIntoOneMintedStep) {
    startWithProgramSettings();
    for (int i = 0; i < 10; ++i) {
        // The values run from 0 to 9, so the one save is followed by a stored "9".
        settings->writeSetting("app.test.other", "size", std::to_string(i));
    }
    executor.runUntilIdle();
    EXPECT_EQ(traceOf({"preset.persist"}).size(), 1u);
    EXPECT_EQ(settingsStore()->reader("app.test.other")->string("size"), "9");
    EXPECT_TRUE(traceOf({"preset.mint"}).empty());

    // Draining the executor alone mints nothing; the step appears once the clock moves on by 400
    // ms. The ten writes then stand as a single recorded command, so one undo covers them.
    executor.advanceBy(400ms);
    EXPECT_EQ(traceOf({"preset.mint"}), (std::vector<std::string>{"preset.mint automatic "
                                                                  "deduplicated"}));
    // The settings coordinator behind the program's port.
    const auto coordinator = settings->coordinator();
    ASSERT_NE(coordinator, nullptr);
    EXPECT_EQ(coordinator->undoStack().recordedCommands().size(), 1u);
}

TEST_F(ProgramSettingsWiring, AWriteForgetsTheAppliedPresetAndAnIndicatorKeyRebandsTheItems) {
    startWithProgramSettings();
    // Set straight on the double to stand for an applied preset, so the write has a name to clear.
    preset->presetName = "dock";
    settings->writeSetting(builtin::chrome, "active-indicator-style", "bar");
    executor.runUntilIdle();
    EXPECT_FALSE(preset->activePresetName()) << "the live configuration is no preset any more";
    // Asking for refresh lines too makes the test fail if a render pass is run as well.
    EXPECT_EQ(traceOf({"render.relayoutActiveIndicators", "render.refresh"}),
              (std::vector<std::string>{"render.relayoutActiveIndicators"}))
        << "an indicator key re-bands the views in place, with no pass";
}

TEST_F(ProgramSettingsWiring, ACompactionWriteOpensTheRenderGateBeforeItsRefresh) {
    startWithProgramSettings();
    settings->writeSetting(builtin::compaction, "limit-item-count", "true");
    executor.runUntilIdle();
    // Comparing whole lists checks the order as well as the presence of both lines.
    EXPECT_EQ(traceOf({"render.invalidateRenderGate", "render.refresh"}),
              (std::vector<std::string>{"render.invalidateRenderGate", "render.refresh"}))
        << "a gate that saw nothing change would skip the pass the new setting needs";
}

TEST_F(ProgramSettingsWiring, ATowerWriteClosesTheOpenTowerAndAChromeWriteTellsTheShell) {
    startWithProgramSettings();
    for (const auto& extension : {builtin::hoverTower, builtin::previews}) {
        // Cleared on every round, so a dismissal caused by the first extension cannot pass for one
        // caused by the second.
        trace->clear();
        settings->writeSetting(extension, "size", "2");
        executor.runUntilIdle();
        EXPECT_EQ(traceOf({"tower.dismissTower"}), (std::vector<std::string>{"tower.dismissTower"}))
            << "a tower open with the old " << extension << " settings stays open";
    }
    trace->clear();
    settings->writeSetting(builtin::chrome, "gap", "9");
    executor.runUntilIdle();
    EXPECT_EQ(traceOf({"onChromeChange"}), (std::vector<std::string>{"onChromeChange"}))
        << "what follows the bar's frame never hears of the change";
}

TEST_F(ProgramSettingsWiring, AResetStepIsTakenBackAndForwardThroughThePresetCoordinator) {
    startWithProgramSettings();
    // The command carries its title, the mutations that undo it and the mutations that redo it.
    // Recording applies neither: the trace shows the restore point from undo, then the arrangement
    // reset from redo.
    settings->recordStep(SettingsCommand{"Reset Arrangement",
                                         {SettingsMutation::restore(BarRestorePoint{})},
                                         {SettingsMutation::reset(BarResetScope::arrangement)}});
    settings->undo();
    executor.runUntilIdle();
    settings->redo();
    executor.runUntilIdle();
    EXPECT_EQ(
        traceOf({"preset.applyRestorePoint", "preset.applyReset"}),
        (std::vector<std::string>{"preset.applyRestorePoint", "preset.applyReset arrangement"}));
}

} // namespace
} // namespace vorlane

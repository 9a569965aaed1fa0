// The history preview the bar's presets port gives: a retained version is found by its identifier
// in the index read afresh before the preset coordinator previews or commits it, and a preview
// ends by applying the configuration that was live before it.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace vorlane {
namespace {

// Drives the settings window's view of the presets against a history that really stores versions
// and a preset coordinator that only records what it is asked to do. `mint` fills the history, the
// tests call through `presets()`, and the trace or the coordinator's `applied` list shows what was
// passed on.
class HistoryForwards : public test_support::ControllerHarness {
protected:
    void SetUp() override {
        ControllerHarness::SetUp();
        build();
        // Building the bar may leave entries of its own. They are dropped so that a test can
        // compare the whole trace with what it caused.
        trace->clear();
    }
    // The variant goes into both the time and the configuration, so different variants give
    // versions that differ in content and follow each other in time: `mint(2)` is later than
    // `mint(1)`.
    HistoryEntry mint(int variant) {
        HistoryMintOptions options;
        options.now = test_support::utc(2025, 3, 1, 10, 0, variant);
        const auto config = test_support::historyConfig(variant);
        const auto report = history->mint(test_support::envelopeBytes(config), config, options);
        EXPECT_TRUE(report.entry());
        return *report.entry();
    }
    // Reads the stored envelope back from the history, to serve as a baseline or to be compared
    // with what was applied.
    PresetEnvelope envelopeOf(const HistoryEntry& entry) {
        return history->readEnvelope(entry.id)->envelope;
    }
    // The presets and retained versions as the settings window reaches them on this bar.
    std::shared_ptr<SettingsWindowPresets> presets() const {
        return controller->settingsWindowPresets();
    }
};

TEST_F(HistoryForwards, PreviewsAndCommitsTheVersionWithTheIdentifier) {
    mint(1);
    const HistoryEntry second = mint(2);
    EXPECT_TRUE(presets()->previewHistoryVersion(second.id));
    // Identifiers match whatever their letter case. The trace below still shows `second.id` as it
    // was minted, so the coordinator receives the identifier of the entry found and not the text
    // passed in.
    std::string lower = second.id;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(presets()->commitHistoryVersion(lower));
    EXPECT_EQ(*trace, (std::vector<std::string>{"preset.preview " + second.id,
                                                "preset.commit " + second.id}));
    preset->versionApplies = false;
    EXPECT_FALSE(presets()->previewHistoryVersion(second.id))
        << "the preset coordinator's answer is passed on";
}

TEST_F(HistoryForwards, AnUnknownIdentifierOrAnEmptyHistoryChangesNothing) {
    EXPECT_FALSE(presets()->previewHistoryVersion("00000000-0000-0000-0000-000000000000"));
    mint(1);
    EXPECT_FALSE(presets()->previewHistoryVersion("00000000-0000-0000-0000-000000000000"));
    // An empty identifier matches no entry, even with a version in the history. The empty trace
    // afterwards shows that the coordinator was not reached by any of these calls.
    EXPECT_FALSE(presets()->commitHistoryVersion(""));
    EXPECT_TRUE(trace->empty());
}

TEST_F(HistoryForwards, RevertingAppliesTheBaselineAndEmptiesThePreview) {
    const HistoryEntry first = mint(1);
    const HistoryEntry second = mint(2);
    int changes = 0;
    // A reference into the coordinator's own preview state, so the checks after the revert see the
    // fields the controller cleared and not a copy.
    auto& preview = preset->preview;
    preview.baseline = envelopeOf(first);
    preview.entries = std::vector<HistoryEntry>{first, second};
    // Positions count from zero, so 1 selects `second`, the version reported as previewed below.
    preview.position = 1;
    preview.dropWarnings = {PresetWarning::extensionVersionDrift(
        "org.example.x", SemanticVersion{1, 0, 0}, SemanticVersion{2, 0, 0})};
    preview.onChange = [&changes] { ++changes; };
    EXPECT_EQ(presets()->previewedHistoryVersionID(), std::optional<std::string>(second.id));

    // Applies the baseline once, empties all four fields and reports a single change rather than
    // one per field. Because the baseline is gone afterwards, a repeated call has nothing to apply
    // and reports nothing.
    presets()->revertHistoryPreview();
    ASSERT_EQ(preset->applied.size(), 1u);
    EXPECT_EQ(preset->applied[0], envelopeOf(first));
    EXPECT_FALSE(preview.baseline);
    EXPECT_FALSE(preview.entries);
    EXPECT_FALSE(preview.position);
    EXPECT_TRUE(preview.dropWarnings.empty());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(presets()->previewedHistoryVersionID(), std::nullopt);

    presets()->revertHistoryPreview();
    EXPECT_EQ(preset->applied.size(), 1u) << "without a baseline nothing is applied";
    EXPECT_EQ(changes, 1);
}

TEST_F(HistoryForwards, CancellingAScrubNeedsAVersionShown) {
    const HistoryEntry first = mint(1);
    preset->preview.baseline = envelopeOf(first);
    presets()->cancelHistoryStep();
    EXPECT_TRUE(preset->applied.empty());
    // Zero is a real position, the first entry, and must count as a version being shown. Only an
    // absent position means there is nothing to cancel, even when a baseline is set.
    preset->preview.position = 0;
    presets()->cancelHistoryStep();
    EXPECT_EQ(preset->applied.size(), 1u);
}

TEST_F(HistoryForwards, APositionPastTheEntriesShowsNoVersion) {
    const HistoryEntry first = mint(1);
    preset->preview.entries = std::vector<HistoryEntry>{first};
    // With one entry, 0 is the only valid position. Both 1, just past the end, and -1 must answer
    // with no version instead of reading outside the list.
    preset->preview.position = 1;
    EXPECT_EQ(presets()->previewedHistoryVersionID(), std::nullopt);
    preset->preview.position = -1;
    EXPECT_EQ(presets()->previewedHistoryVersionID(), std::nullopt);
    preset->preview.position = 0;
    EXPECT_EQ(presets()->previewedHistoryVersionID(), std::optional<std::string>(first.id));
}

} // namespace
} // namespace vorlane

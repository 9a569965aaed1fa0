#include "Probes/Rendering/BagPalettePinProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Stores/BundledPalette.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace vorlane::probes {
namespace {

LockfileEntry pin(const std::string& id, SemanticVersion version = {1, 0, 0}) {
    return LockfileEntry{id, version, ExtensionSource::bundled(), "A"};
}

ConfigSnapshot storedSnapshot() {
    ConfigSnapshot snapshot;
    snapshot.layoutManager.id = builtin::flexLayout;
    snapshot.expansionStrategy.id = builtin::hoverTower;
    snapshot.chromeStrategy.id = builtin::chrome;
    snapshot.sources = {{builtin::windowSource, {}}, {builtin::launcherSource, {}}};
    SettingsBag focus;
    focus.values.emplace("enabled", SettingsValue::boolean(false));
    focus.values.emplace("unit", SettingsValue::text("application"));
    snapshot.extensionSettings = {{builtin::focus, focus}};
    return snapshot;
}

Lockfile storedLockfile() {
    Lockfile lockfile;
    for (const auto& id : lockfilePinFormula(storedSnapshot())) {
        lockfile.extensions.push_back(pin(id));
    }
    return lockfile;
}

std::vector<std::uint8_t> storedBytes(const Lockfile& lockfile) {
    return PresetEnvelopeIO::exportPreset(storedSnapshot(), lockfile, PresetMeta{"t", "", "", {}});
}

// The palette of this build, except one identifier at another version.
struct ShiftedPalette final : VersionPalette {
    std::string shifted;
    SemanticVersion version;
    std::optional<SemanticVersion> obtainedVersion(const std::string& id) const override {
        if (id == shifted) {
            return version;
        }
        return BundledPalette().obtainedVersion(id);
    }
};

std::vector<std::string> criterionLines(const test_support::RecordedOutput& recorded) {
    auto lines = recorded.lines();
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("PROBE "); });
    return lines;
}

TEST(BagPalettePinFormula, PinsReferencedIdentifiersThenSettingsOnceEach) {
    auto snapshot = storedSnapshot();
    snapshot.sources.push_back({builtin::windowSource, {}});
    snapshot.extensionSettings.push_back({builtin::chrome, {}});
    snapshot.extensionSettings.push_back({builtin::volumes, {}});
    EXPECT_EQ(lockfilePinFormula(snapshot),
              (std::vector<std::string>{builtin::flexLayout, builtin::hoverTower, builtin::chrome,
                                        builtin::windowSource, builtin::launcherSource,
                                        builtin::focus, builtin::volumes}));
}

TEST(BagPalettePinSnapshot, ReplacesTheStoredBagOfTheRowsExtension) {
    auto snapshot = storedSnapshot();
    snapshot.extensionSettings.push_back({builtin::focus, {}});
    snapshot.extensionSettings.push_back({builtin::links, {}});
    const auto probe = bagPinProbeSnapshot(snapshot, {builtin::focus, "enabled"});
    ASSERT_EQ(probe.extensionSettings.size(), 2u);
    EXPECT_EQ(probe.extensionSettings[0].id, builtin::links);
    EXPECT_EQ(probe.extensionSettings[1].id, builtin::focus);
    EXPECT_EQ(probe.extensionSettings[1].settings.values,
              (std::unordered_map<std::string, SettingsValue>{
                  {"enabled", SettingsValue::text("probe-" + builtin::focus)}}));
}

TEST(BagPalettePinRun, ACompleteStoredConfigurationPassesEveryCriterion) {
    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    const auto failures =
        checkBagPalettePins(report, storedBytes(storedLockfile()), BundledPalette());
    EXPECT_TRUE(failures.empty()) << recorded.out.str();
    EXPECT_EQ(criterionLines(recorded).size(), 3u + 15u * 3u + 1u);
    EXPECT_EQ(bagPalettePinVerdict(failures), "BAG PALETTE PIN PROBE: OK");
}

TEST(BagPalettePinRun, WithoutAStoredFileOnlyThePresenceFails) {
    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    const auto failures = checkBagPalettePins(report, std::nullopt, BundledPalette());
    EXPECT_EQ(failures, CriterionFailureList{"bag-palette-real-preset-present"});
    EXPECT_EQ(
        criterionLines(recorded),
        (std::vector<std::string>{
            "PROBE bag-palette-real-preset-present: FAIL (no config.vorlanepreset on disk)"}));
}

TEST(BagPalettePinRun, AStoredFileThatIsRefusedEndsAfterTheImport) {
    auto lockfile = storedLockfile();
    lockfile.extensions.erase(lockfile.extensions.begin());
    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    const auto failures = checkBagPalettePins(report, storedBytes(lockfile), BundledPalette());
    EXPECT_EQ(failures, CriterionFailureList{"bag-palette-real-preset-imports"});
    EXPECT_EQ(criterionLines(recorded).size(), 2u);
}

TEST(BagPalettePinRun, AnUnshippedPinFailsObtainabilityByNameAndTheRowsStillRun) {
    auto lockfile = storedLockfile();
    lockfile.extensions.push_back(pin("app.vorlane.zz.gone"));
    lockfile.extensions.push_back(pin("app.vorlane.aa.gone"));
    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    const auto failures = checkBagPalettePins(report, storedBytes(lockfile), BundledPalette());
    EXPECT_EQ(failures, CriterionFailureList{"bag-palette-real-lockfile-fully-obtainable"});
    const auto lines = criterionLines(recorded);
    EXPECT_EQ(lines.size(), 49u);
    EXPECT_NE(std::ranges::find(lines, "PROBE bag-palette-real-lockfile-fully-obtainable: FAIL "
                                       "(pinned=8 unobtainable=[\"app.vorlane.aa.gone\", "
                                       "\"app.vorlane.zz.gone\"])"),
              lines.end())
        << recorded.out.str();
    EXPECT_EQ(bagPalettePinVerdict(failures),
              "BAG PALETTE PIN PROBE: FAIL bag-palette-real-lockfile-fully-obtainable");
}

struct DriftCase {
    const char* name;
    SemanticVersion shiftedVersion;
    bool shiftTheRow; // else the layout manager
    bool roundTripHolds;
    bool driftHolds;
    std::string driftDetail;
};

class BagPalettePinDrift : public ::testing::TestWithParam<DriftCase> {};

TEST_P(BagPalettePinDrift, JudgesTheRefusalOfTheRowsOwnMajorVersion) {
    const auto& c = GetParam();
    const BagPinRow row{builtin::links, "enabled"};
    ShiftedPalette palette;
    palette.shifted = c.shiftTheRow ? row.extensionID : builtin::flexLayout;
    palette.version = c.shiftedVersion;
    PresetImport real{storedSnapshot(), storedLockfile(), {}, {}, {}};

    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    CriterionFailureList failures;
    checkBagPalettePinRow(report, row, real, palette, failures);
    const auto lines = criterionLines(recorded);
    ASSERT_EQ(lines.size(), 3u) << recorded.out.str();
    EXPECT_EQ(lines[0], "PROBE bag-palette-app.vorlane.links-reaches-the-lockfile: OK (the "
                        "writer's own formula pins 7 ids)");
    EXPECT_EQ(lines[1].find(": OK") != std::string::npos, c.roundTripHolds) << lines[1];
    EXPECT_EQ(lines[2], "PROBE bag-palette-app.vorlane.links-major-drift-refuses-by-name: " +
                            std::string(c.driftHolds ? "OK" : "FAIL") + " (" + c.driftDetail + ")");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BagPalettePinDrift,
    ::testing::Values(
        DriftCase{"BuiltIn", {1, 0, 0}, true, true, true, "named=app.vorlane.links"},
        // The row's extension at 2.x: the drifted pin matches, the plain one is refused.
        DriftCase{"RowAtTwo", {2, 0, 0}, true, false, false, "the import passed"},
        // Another pin is refused first, by its own name.
        DriftCase{
            "OtherPinRefused", {3, 0, 0}, false, false, false, "named=app.vorlane.layout.flex"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlane::probes

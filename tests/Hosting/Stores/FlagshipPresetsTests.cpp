// The shipped presets, whole and through the envelope writer and readers, and the placement
// schema walk of the flex layout's settings.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/Interaction/SectionRegistry.h"
#include "Hosting/Settings/SectionAssembly.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Hosting/Stores/PlacementSchemaMigration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compares the three shipped presets with values spelled out here, sends them through export,
// decode and import, and then checks the walk that brings a settings bag to placement schema
// version 1. The id helpers also check the fields their entries have in common while collecting,
// so a test gets those checks by asking for the list. The walk returns nullopt for a bag already
// at version 1 and otherwise a complete new bag, which the tests compare as a whole.
std::vector<std::string> lockfileIDs(const PresetEnvelope& envelope) {
    std::vector<std::string> ids;
    for (const auto& entry : envelope.lockfile.extensions) {
        // EXPECT records a mismatch and lets the loop go on, so the caller still compares the full
        // list; ASSERT would not compile in a function that returns a value. The extra parentheses
        // keep the macro from splitting the braces at their commas.
        EXPECT_EQ(entry.version, (SemanticVersion{1, 0, 0}));
        EXPECT_EQ(entry.source, ExtensionSource::bundled());
        EXPECT_EQ(entry.trustClass, "A");
        ids.push_back(entry.id);
    }
    return ids;
}

// Keeps the order of the configuration, which matters because callers compare with ElementsAre.
// Each source must also carry empty settings.
std::vector<std::string> sourceIDs(const PresetEnvelope& envelope) {
    std::vector<std::string> ids;
    for (const auto& source : envelope.config.sources) {
        EXPECT_EQ(source.settings, SettingsBag::empty());
        ids.push_back(source.id);
    }
    return ids;
}

TEST(FlagshipPresets, EachPresetHasItsNameLockfileAndSources) {
    const PresetEnvelope berth = FlagshipPresets::berth();
    const PresetEnvelope keel = FlagshipPresets::keel();
    const PresetEnvelope spar = FlagshipPresets::spar();
    EXPECT_EQ(berth.meta, (PresetMeta{"Berth", "vorlane",
                                      "A centered floating bottom dock with grouped apps and a "
                                      "liquid glass bar.",
                                      std::nullopt}));
    EXPECT_EQ(keel.meta, (PresetMeta{"Keel", "vorlane",
                                     "A full-axis bottom taskbar with grouped apps, left-aligned "
                                     "icons, and a liquid glass bar.",
                                     std::nullopt}));
    EXPECT_EQ(spar.meta, (PresetMeta{"Spar", "vorlane",
                                     "A full-axis bottom taskbar with grouped apps, centered "
                                     "icons, and a liquid glass bar.",
                                     std::nullopt}));
    // Every id the configuration uses has to be in the lockfile: two sources and three strategies
    // make five entries for berth, one source and the same three strategies make four for keel. A
    // source added to a preset needs its lockfile entry too.
    EXPECT_THAT(lockfileIDs(berth),
                ElementsAre("app.vorlane.layout.flex", "app.vorlane.grouping", "app.vorlane.spaces",
                            "app.vorlane.hovertower", "app.vorlane.chrome"));
    EXPECT_THAT(lockfileIDs(keel), ElementsAre("app.vorlane.layout.flex", "app.vorlane.grouping",
                                               "app.vorlane.hovertower", "app.vorlane.chrome"));
    EXPECT_EQ(lockfileIDs(spar), lockfileIDs(keel));
    EXPECT_THAT(sourceIDs(berth), ElementsAre("app.vorlane.grouping", "app.vorlane.spaces"));
    EXPECT_THAT(sourceIDs(keel), ElementsAre("app.vorlane.grouping"));
    EXPECT_THAT(sourceIDs(spar), ElementsAre("app.vorlane.grouping"));
    // The list holds pointers because an initializer list of envelopes would copy all three.
    for (const auto* envelope : {&berth, &keel, &spar}) {
        EXPECT_EQ(envelope->formatVersion, 7);
        EXPECT_EQ(envelope->carriedParts, std::nullopt);
        EXPECT_EQ(envelope->appliedParts, std::nullopt);
        EXPECT_EQ(envelope->config.layoutManager,
                  (StrategySelection{"app.vorlane.layout.flex", SettingsBag::empty()}));
        EXPECT_EQ(envelope->config.expansionStrategy,
                  (StrategySelection{"app.vorlane.hovertower", SettingsBag::empty()}));
        EXPECT_EQ(envelope->config.chromeStrategy,
                  (StrategySelection{"app.vorlane.chrome", SettingsBag::empty()}));
        EXPECT_THAT(envelope->config.extensionSettings, IsEmpty());
        // The shipped presets must resolve with the bundled extensions alone, so an id or version
        // the palette does not offer fails here.
        EXPECT_EQ(resolveLockfile(envelope->lockfile, BundledPalette{}),
                  LockfileResolution::resolved());
    }
}

TEST(FlagshipPresets, SectionsAreTheDefaultModelWithEachAlignment) {
    // Berth and spar center their sections and keel starts them at the edge; in everything else
    // the three must equal the default model.
    EXPECT_EQ(FlagshipPresets::berth().config.sections,
              SectionRegistry::defaultModel(MainAlign::center, SectionAssembly::orderedAffinities));
    EXPECT_EQ(FlagshipPresets::keel().config.sections,
              SectionRegistry::defaultModel(MainAlign::start, SectionAssembly::orderedAffinities));
    EXPECT_EQ(FlagshipPresets::spar().config.sections,
              SectionRegistry::defaultModel(MainAlign::center, SectionAssembly::orderedAffinities));
    // Comparing with defaultModel alone would follow any change made to it, so the intake and the
    // number of sections are also pinned as plain values.
    EXPECT_EQ(FlagshipPresets::berth().config.sections.intake, "primary");
    EXPECT_EQ(FlagshipPresets::berth().config.sections.sections.size(), 5U);
}

TEST(FlagshipPresets, ChromeValuesAreThePresets) {
    // Holds the values the three presets have in common; the nine that vary are filled in by the
    // lambda below.
    ChromeConfig shared;
    shared.orientation = Orientation::horizontal;
    shared.crossSide = CrossSide::end;
    shared.autoHide = false;
    shared.material = BarMaterial::material("liquidGlass", CodableColor{0.12, 0.12, 0.12, 1.0});
    shared.surfaceOpacity = 1.0;
    shared.surfaceTintColor = CodableColor{0.0, 0.478, 1.0, 1.0};
    shared.surfaceTintStrength = 0.0;
    shared.wallMinimum = 1.0;
    shared.containerPadMinimum = 2.0;
    shared.containerPadMaximum = 4.0;
    shared.panelRoundedCorners = PanelCornerSet::all;
    shared.panelCornerCurve = PanelCornerCurve::circular;
    shared.panelCastsShadow = true;
    shared.drawsLegibilityFill = true;
    shared.visibleInFullscreen = false;
    shared.reservesSpace = true;
    shared.normalPresence = std::nullopt;
    shared.fullscreenPresence = std::nullopt;
    shared.revealDebounce = 0.5;

    // Each call starts from a fresh copy of `shared`, so no preset's values reach the next. Seven
    // doubles stand in a row and the compiler cannot notice two swapped, so keep the order inset,
    // item, gap, end, cross, roundness, itemRoundness.
    const auto with = [&](ChromeSizing sizing, double inset, double item, double gap, double end,
                          double cross, double roundness, double itemRoundness, bool labels) {
        ChromeConfig chrome = shared;
        chrome.sizing = sizing;
        chrome.edgeInset = inset;
        chrome.itemSize = item;
        chrome.gapModifier = gap;
        chrome.endPad = end;
        chrome.crossPad = cross;
        chrome.cornerRoundness = roundness;
        chrome.itemCornerRoundness = itemRoundness;
        chrome.showsItemLabels = labels;
        return chrome;
    };
    // The gap 1.2272727272727273 is 27/22 with enough digits to name one exact double; a shortened
    // 1.227 would be a different number.
    EXPECT_EQ(
        FlagshipPresets::berth().config.chrome,
        with(ChromeSizing::contentHugging, 12, 44, 1.2272727272727273, 12, 12, 0.55, 0.5, false));
    EXPECT_EQ(FlagshipPresets::keel().config.chrome,
              with(ChromeSizing::fullAxis, 0, 32, 0.5625, 10, 4, 0, 0, true));
    // Spar departs from keel in three of these values: item size 36 against 32, gap 1.0 against
    // 0.5625, and no item labels.
    EXPECT_EQ(FlagshipPresets::spar().config.chrome,
              with(ChromeSizing::fullAxis, 0, 36, 1.0, 10, 4, 0, 0, false));
}

TEST(FlagshipPresets, EachSurvivesTheEnvelopeWriterAndReadersUnchanged) {
    for (const auto& envelope :
         {FlagshipPresets::berth(), FlagshipPresets::keel(), FlagshipPresets::spar()}) {
        SCOPED_TRACE(envelope.meta.name);
        const auto bytes =
            PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta,
                                           envelope.carriedParts, envelope.appliedParts);
        // Decoding gives back the whole envelope and is compared in one go, while the import below
        // hands over its parts separately and also takes the palette.
        const DecodedEnvelope decoded = PresetEnvelopeIO::decodeEnvelope(bytes);
        EXPECT_EQ(decoded.envelope, envelope);
        // Equality would not reveal a reader that complains about a value and still keeps it, so
        // the warnings are checked as well.
        EXPECT_THAT(decoded.warnings, IsEmpty());
        const PresetImport imported = PresetEnvelopeIO::importPreset(bytes, BundledPalette{});
        EXPECT_EQ(imported.snapshot, envelope.config);
        EXPECT_EQ(imported.lockfile, envelope.lockfile);
        EXPECT_EQ(imported.meta, envelope.meta);
        EXPECT_THAT(imported.warnings, IsEmpty());
        // Written again, the same bytes.
        EXPECT_EQ(
            PresetEnvelopeIO::exportPreset(imported.snapshot, imported.lockfile, imported.meta),
            bytes);
    }
}

// --- placement schema ---

SettingsBag bagOf(std::initializer_list<std::pair<const char*, SettingsValue>> values) {
    SettingsBag bag;
    for (const auto& [key, value] : values) {
        bag.values.emplace(key, value);
    }
    return bag;
}

// The order the walk fills in when a bag without a usable version has no readable order of its
// own. It is JSON kept as text, and the expected bags compare it as such, so spacing counts.
const std::string legacyOrder =
    R"(["widgets","spaces.before","primary","spaces.after","launchers"])";
// Differs from the legacy order so that a row can show whether the bag's own order was kept or
// replaced.
const std::string ownOrder = R"(["primary","launchers"])";

TEST(PlacementSchemaMigration, WalksEveryVersionToOne) {
    const auto order = SettingsValue::text(ownOrder);
    const auto v1 = SettingsValue::integer(1);
    // An `expected` of nullopt means nothing to migrate, not an empty bag. A version that is
    // missing or not an integer, such as text "1" or 1.0, counts as unversioned: a readable order
    // stays, otherwise the legacy one is filled in. Integers with no path to 1, such as 3, 9 or
    // -1, drop the order and leave just version 1 beside unrelated keys. The order "[1]" parses as
    // JSON but holds no section names, so it is replaced.
    const struct {
        const char* name;
        SettingsBag bag;
        std::optional<SettingsBag> expected;
    } rows[] = {
        {"neither key",
         {},
         bagOf(
             {{"sectionOrder", SettingsValue::text(legacyOrder)}, {"placementSchemaVersion", v1}})},
        {"an order without version", bagOf({{"sectionOrder", order}}),
         bagOf({{"sectionOrder", order}, {"placementSchemaVersion", v1}})},
        {"an unreadable order is replaced", bagOf({{"sectionOrder", SettingsValue::text("[1]")}}),
         bagOf(
             {{"sectionOrder", SettingsValue::text(legacyOrder)}, {"placementSchemaVersion", v1}})},
        {"at version 1", bagOf({{"placementSchemaVersion", v1}}), std::nullopt},
        {"at version 3",
         bagOf({{"sectionOrder", order}, {"placementSchemaVersion", SettingsValue::integer(3)}}),
         bagOf({{"placementSchemaVersion", v1}})},
        {"version as text",
         bagOf({{"sectionOrder", order}, {"placementSchemaVersion", SettingsValue::text("1")}}),
         bagOf({{"sectionOrder", order}, {"placementSchemaVersion", v1}})},
        {"version as double", bagOf({{"placementSchemaVersion", SettingsValue::real(1.0)}}),
         bagOf(
             {{"sectionOrder", SettingsValue::text(legacyOrder)}, {"placementSchemaVersion", v1}})},
        {"version -1 has no step to 0",
         bagOf({{"sectionOrder", order}, {"placementSchemaVersion", SettingsValue::integer(-1)}}),
         bagOf({{"placementSchemaVersion", v1}})},
        {"other keys stay",
         bagOf({{"gap", SettingsValue::integer(4)},
                {"placementSchemaVersion", SettingsValue::integer(9)}}),
         bagOf({{"gap", SettingsValue::integer(4)}, {"placementSchemaVersion", v1}})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Whole bags are compared, so a key wrongly left behind fails just as a missing one does.
        EXPECT_EQ(PlacementSchemaMigration::walk(row.bag), row.expected);
    }
}

TEST(PlacementSchemaMigration, AMigratedBagIsAtTheTarget) {
    const auto walked = PlacementSchemaMigration::walk({});
    // Stops the test before the dereference below if the walk returned nothing.
    ASSERT_TRUE(walked.has_value());
    // Walking a second time finds nothing to do, so storing the result settles the matter.
    EXPECT_EQ(PlacementSchemaMigration::walk(*walked), std::nullopt);
    // At the largest integer, computing the next version would overflow. The expected bag also has
    // no sectionOrder, so an unreachable version is reset and not treated like a missing one,
    // which would gain the legacy order.
    EXPECT_EQ(PlacementSchemaMigration::walk(
                  bagOf({{"placementSchemaVersion", SettingsValue::integer(INT64_MAX)}})),
              bagOf({{"placementSchemaVersion", SettingsValue::integer(1)}}));
    // At the other end, stepping up one version at a time would practically never finish and
    // stepping down would overflow, so the walk must recognise that no step exists.
    EXPECT_EQ(PlacementSchemaMigration::walk(
                  bagOf({{"placementSchemaVersion", SettingsValue::integer(INT64_MIN)}})),
              bagOf({{"placementSchemaVersion", SettingsValue::integer(1)}}));
}

} // namespace
} // namespace vorlane

// Running preset settings fields: building projects live bags (empty ones where none are
// stored) without touching the store; applying stores transformed selections and signals only
// the extensions it changed.
#include "Engine/Configuration/PresetSettingsFieldTable.h"

#include "tests/Engine/Configuration/RecordingSourceRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises PresetSettingsFieldTable against a real SettingsStore whose signals land in a
// recording registry. Each test makes rows of an extension ID, a projection used by build and a
// transform used by apply, then checks the resulting bags and the recorded signals. The fixture
// seeds "dock" and "clock" before each test, while IDs such as "absent" and "weather" stand for
// extensions with nothing stored. bagOf and identityRow keep the expected values and the
// pass-through rows short.
SettingsBag bagOf(std::initializer_list<std::pair<const std::string, SettingsValue>> entries) {
    SettingsBag bag;
    bag.values = entries;
    return bag;
}

SettingsBag identity(const SettingsBag& bag) {
    return bag;
}

PresetSettingsField identityRow(std::string extensionID) {
    return {std::move(extensionID), identity, identity};
}

class PresetSettingsFieldTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.seed(bagOf({{"size", SettingsValue::integer(48)}}), "dock");
        store.seed(bagOf({{"format", SettingsValue::text("HH:mm")}}), "clock");
        // Drops whatever was recorded during seeding, so that a test sees only the signals it
        // caused itself.
        sources->signals.clear();
    }

    // Must stay declared above store: members are initialised in declaration order, and the
    // initialiser of store reads this pointer.
    std::shared_ptr<test::RecordingSourceRegistry> sources =
        std::make_shared<test::RecordingSourceRegistry>();
    SettingsStore store{sources};
};

TEST_F(PresetSettingsFieldTableTest, AnEmptyListBuildsNothingAndAppliesNothing) {
    EXPECT_THAT(PresetSettingsFieldTable::build({}, store), IsEmpty());
    // A selection for a stored extension changes nothing without a row, since the rows decide
    // which extensions are touched.
    PresetSettingsFieldTable::apply({}, {{"dock", SettingsBag::empty()}}, store);
    EXPECT_THAT(sources->signals, IsEmpty());
    EXPECT_EQ(store.bag("dock"), bagOf({{"size", SettingsValue::integer(48)}}));
}

TEST_F(PresetSettingsFieldTableTest, IdentityRowsBuildTheLiveBagsAndEmptyOnesWhereNoneIsStored) {
    const auto built =
        PresetSettingsFieldTable::build({identityRow("dock"), identityRow("absent")}, store);
    const std::map<std::string, SettingsBag> expected{
        {"dock", bagOf({{"size", SettingsValue::integer(48)}})}, {"absent", SettingsBag::empty()}};
    EXPECT_EQ(built, expected);
    // Building reads only: nothing is signalled, and no entry appears for the absent extension.
    EXPECT_THAT(sources->signals, IsEmpty());
    // ElementsAre is order-sensitive, so this also fixes that the IDs come back as clock, dock
    // although dock was seeded first.
    EXPECT_THAT(store.extensionIDs(), ElementsAre("clock", "dock"));
}

TEST_F(PresetSettingsFieldTableTest, BuildPassesEachRowsLiveBagThroughItsProjection) {
    std::vector<SettingsBag> seen;
    // Records its argument and then changes a copy, so the test can check separately what build
    // passed in and what it did with the result.
    const auto markProjected = [&seen](const SettingsBag& bag) {
        seen.push_back(bag);
        SettingsBag projected = bag;
        projected.values.insert_or_assign("projected", SettingsValue::boolean(true));
        return projected;
    };
    const std::vector<PresetSettingsField> fields{{"clock", markProjected, identity},
                                                  {"absent", markProjected, identity}};
    const auto built = PresetSettingsFieldTable::build(fields, store);

    // One call per row, in row order. The extension without stored settings still gets its
    // projection called, with an empty bag, which is why its built bag below holds only the added
    // key.
    EXPECT_THAT(
        seen, ElementsAre(bagOf({{"format", SettingsValue::text("HH:mm")}}), SettingsBag::empty()));
    EXPECT_EQ(built.at("absent"), bagOf({{"projected", SettingsValue::boolean(true)}}));
    EXPECT_EQ(built.at("clock"), bagOf({{"format", SettingsValue::text("HH:mm")},
                                        {"projected", SettingsValue::boolean(true)}}));
    // The live bag is untouched by the projection.
    EXPECT_EQ(store.bag("clock"), bagOf({{"format", SettingsValue::text("HH:mm")}}));
}

TEST_F(PresetSettingsFieldTableTest, ApplyStoresTheTransformedSelectionsOfNamedRowsOnly) {
    const auto dropLegacy = [](const SettingsBag& bag) {
        SettingsBag transformed = bag;
        transformed.values.erase("legacy");
        return transformed;
    };
    // The rows cover three situations: stored and selected, stored but not selected, and selected
    // but not stored.
    const std::vector<PresetSettingsField> fields{
        {"dock", identity, dropLegacy},
        identityRow("clock"),   // no selection: left as it is
        identityRow("weather"), // selected, not yet stored
    };
    // The "unnamed" selection matches no row and must be ignored. For dock, the transform removes
    // "legacy" and the real 64 takes the place of the seeded integer 48.
    const std::map<std::string, SettingsBag> selections{
        {"dock", bagOf({{"legacy", SettingsValue::integer(1)}, {"size", SettingsValue::real(64)}})},
        {"weather", bagOf({{"unit", SettingsValue::text("C")}})},
        {"unnamed", bagOf({{"x", SettingsValue::integer(1)}})},
    };
    PresetSettingsFieldTable::apply(fields, selections, store);

    // The whole bag is replaced by the transform's result; the old "size" integer is gone.
    EXPECT_EQ(store.bag("dock"), bagOf({{"size", SettingsValue::real(64)}}));
    EXPECT_EQ(store.bag("clock"), bagOf({{"format", SettingsValue::text("HH:mm")}}));
    EXPECT_EQ(store.bag("weather"), bagOf({{"unit", SettingsValue::text("C")}}));
    EXPECT_THAT(store.extensionIDs(), ElementsAre("clock", "dock", "weather"));
    // One signal per stored selection, in row order. Clock has a row but no selection, so it is
    // not signalled.
    EXPECT_THAT(sources->signals, ElementsAre("dock", "weather"));
}

TEST_F(PresetSettingsFieldTableTest, ApplyWithoutSelectionsCallsNoTransform) {
    int calls = 0;
    // Counting the calls catches an apply that runs the transform on an empty bag in place of the
    // missing selection, even if it then stored nothing.
    const auto counting = [&calls](const SettingsBag& bag) {
        ++calls;
        return bag;
    };
    PresetSettingsFieldTable::apply({{"dock", identity, counting}}, {}, store);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(sources->signals, IsEmpty());
    EXPECT_EQ(store.bag("dock"), bagOf({{"size", SettingsValue::integer(48)}}));
}

TEST_F(PresetSettingsFieldTableTest, ARepeatedRowLetsTheLaterRowWin) {
    // The returned function ignores its input, so the bag that remains names the row that produced
    // it.
    const auto tagWith = [](const char* tag) {
        return [tag](const SettingsBag&) { return bagOf({{"row", SettingsValue::text(tag)}}); };
    };
    const std::vector<PresetSettingsField> fields{{"dock", tagWith("first"), tagWith("first")},
                                                  {"dock", tagWith("second"), tagWith("second")}};
    EXPECT_EQ(PresetSettingsFieldTable::build(fields, store).at("dock"),
              bagOf({{"row", SettingsValue::text("second")}}));

    // An empty bag is still a selection: it reaches the transforms, unlike a missing one.
    PresetSettingsFieldTable::apply(fields, {{"dock", SettingsBag::empty()}}, store);
    EXPECT_EQ(store.bag("dock"), bagOf({{"row", SettingsValue::text("second")}}));
    // Both rows are stored and signalled in turn, and the second overwrites the first. Rows are
    // not merged by extension before they are applied.
    EXPECT_THAT(sources->signals, ElementsAre("dock", "dock"));
}

} // namespace
} // namespace vorlane

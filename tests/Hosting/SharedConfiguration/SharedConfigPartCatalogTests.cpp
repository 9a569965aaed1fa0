// The part catalog: which fields a destination binds, the parts and their conflicts, who owns a
// carried value, matching declared parts, and the user's selection of parts.
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string a = "ext.a";
const std::string b = "ext.b";

TEST(SharedConfigPartCatalog, FieldsFollowRowsAndControlsOnceEachWithTheirOwnExtension) {
    auto shown =
        destination("ext.a", "A",
                    {section(a, {toggleRow("k1"), toggleRow("k2", b),
                                 customRow({binding("k1"), binding("k3"), binding("k1", a)})}),
                     section(b, {matrixRow({"m1", "m2"}), toggleRow("k2")})});
    shown.gateContextSections = std::vector<OwnedSettingsSection>{section(a, {toggleRow("gate")})};

    // A binding naming its own extension keeps it inside another's section; a fallback to the
    // section's owner that equals an explicit binding is the same field, listed once; the
    // sections kept for gates bind nothing.
    EXPECT_THAT(SharedConfigPartCatalog::fields(shown),
                ElementsAre(SettingsField{a, "k1"}, SettingsField{b, "k2"}, SettingsField{a, "k3"},
                            SettingsField{b, "m1"}, SettingsField{b, "m2"}));
}

TEST(SharedConfigPartCatalog, PartsComeFromDestinationsThatBindSomething) {
    const std::vector<SettingsRenderedDestination> destinations = {
        destination("empty", "Empty", {section(a, {})}),
        destination("ext.a", "A", {section(a, {toggleRow("k")})}),
        destination("ext.a/sub", "Sub", {section(a, {toggleRow("s")})}, "A"),
    };
    EXPECT_THAT(SharedConfigPartCatalog::parts(destinations),
                ElementsAre(SharedConfigPart{"ext.a", "A", std::nullopt, {{a, "k"}}},
                            SharedConfigPart{"ext.a/sub", "Sub", "A", {{a, "s"}}}));
}

TEST(SharedConfigPartCatalog, ConflictsListFieldsBoundByMoreThanOnePartInFirstMetOrder) {
    const std::vector<SettingsRenderedDestination> destinations = {
        destination("one", "One",
                    {section(a, {toggleRow("solo"), toggleRow("y"), toggleRow("x")})}),
        destination("two", "Two", {section(a, {toggleRow("x"), toggleRow("y")})}),
        destination("three", "Three", {section(a, {toggleRow("x")})}),
    };
    EXPECT_THAT(SharedConfigPartCatalog::conflicts(destinations),
                ElementsAre(SharedConfigPartConflict{{a, "y"}, {"one", "two"}},
                            SharedConfigPartConflict{{a, "x"}, {"one", "two", "three"}}));
}

TEST(SharedConfigPartCatalog, CoverageNamesTheOwnerOfEachCarriedValue) {
    const std::vector<SharedConfigPart> parts = {part("one", {{a, "solo"}, {a, "shared"}}),
                                                 part("two", {{a, "shared"}})};
    const auto coverage = SharedConfigPartCatalog::coverage(
        {bound("p.solo", a, "solo"), bound("p.shared", a, "shared"), bound("p.none", a, "none"),
         bound("p.other", b, "solo"), nonValue("p.id", SharedConfigNonValueClass::formatCarrier)},
        parts);

    EXPECT_THAT(
        coverage,
        ElementsAre(
            SharedConfigCoverage{"p.solo", SharedConfigResolution::part("one")},
            SharedConfigCoverage{"p.shared", SharedConfigResolution::contested({"one", "two"})},
            SharedConfigCoverage{"p.none", SharedConfigResolution::unresolved()},
            SharedConfigCoverage{"p.other", SharedConfigResolution::unresolved()},
            SharedConfigCoverage{"p.id", SharedConfigResolution::nonValue(
                                             SharedConfigNonValueClass::formatCarrier)}));
    EXPECT_TRUE(coverage[0].resolution.isResolved());
    EXPECT_FALSE(coverage[1].resolution.isResolved());
    EXPECT_FALSE(coverage[2].resolution.isResolved());
    EXPECT_TRUE(coverage[4].resolution.isResolved());
}

TEST(SharedConfigPartCatalog, WithoutPartsEveryBoundValueIsUnresolvedAndNonValuesKeepTheirClass) {
    const auto coverage = SharedConfigPartCatalog::coverage(
        {bound("p", a, "k"), nonValue("q", SharedConfigNonValueClass::resolverInput)}, {});
    EXPECT_EQ(coverage[0].resolution, SharedConfigResolution::unresolved());
    EXPECT_EQ(coverage[1].resolution,
              SharedConfigResolution::nonValue(SharedConfigNonValueClass::resolverInput));
}

TEST(SharedConfigPartCatalog, OwnersAreTheExtensionsOfEveryField) {
    EXPECT_EQ(SharedConfigPartCatalog::owners(
                  {part("one", {{a, "k"}, {b, "k"}}), part("two", {{"ext.c", "k"}})}),
              (std::set<std::string>{a, b, "ext.c"}));
    EXPECT_THAT(SharedConfigPartCatalog::owners({}), IsEmpty());
}

TEST(SharedConfigPartCatalog, ResolveMatchesDeclaredPartsByIdInDeclaredOrder) {
    const std::vector<SharedConfigPart> parts = {part("one", {{a, "k"}}, "One here"),
                                                 part("two", {{a, "j"}}, "Two here")};
    const auto resolution = SharedConfigPartCatalog::resolve(
        {{"two", "Two there"}, {"zed", "Zed there"}, {"one", "One there"}, {"two", "Again"}},
        parts);

    EXPECT_THAT(resolution.resolved, ElementsAre(parts[1], parts[0], parts[1]));
    EXPECT_THAT(resolution.unresolved, ElementsAre(PresetCarriedPart{"zed", "Zed there"}));

    const auto none = SharedConfigPartCatalog::resolve({}, parts);
    EXPECT_THAT(none.resolved, IsEmpty());
    EXPECT_THAT(none.unresolved, IsEmpty());
}

class SharedConfigPartSelectionTest : public ::testing::Test {
protected:
    std::vector<SharedConfigPart> parts = {part("one", {{a, "k"}}, "One"),
                                           part("two", {{a, "j"}}, "Two"),
                                           part("three", {{a, "i"}}, "Three")};
};

TEST_F(SharedConfigPartSelectionTest, IdsThatNameNoPartAreDropped) {
    const SharedConfigPartSelection selection(parts, {"ghost", "other"});
    EXPECT_TRUE(selection.checkedIDs().empty());
    EXPECT_TRUE(selection.isEmpty());

    const SharedConfigPartSelection some(parts, {"two", "ghost"});
    EXPECT_EQ(some.checkedIDs(), (std::set<std::string>{"two"}));
}

TEST_F(SharedConfigPartSelectionTest, OperationsGiveNewSelectionsOverTheSameParts) {
    const auto all = SharedConfigPartSelection::everything(parts);
    EXPECT_TRUE(all.isComplete());
    EXPECT_EQ(all.checkedIDs(), (std::set<std::string>{"one", "two", "three"}));

    const auto without = all.checking("two", false);
    EXPECT_EQ(without.checkedIDs(), (std::set<std::string>{"one", "three"}));
    EXPECT_FALSE(without.isComplete());
    EXPECT_TRUE(all.isComplete()); // the receiver is unchanged

    EXPECT_EQ(without.checking("ghost", true), without);
    EXPECT_EQ(without.checking("two", true), all);
    EXPECT_TRUE(all.deselectingAll().isEmpty());
    EXPECT_EQ(all.deselectingAll().parts(), parts);
    EXPECT_EQ(without.selectingAll(), all);
}

TEST_F(SharedConfigPartSelectionTest, CheckedPartsFollowPartOrder) {
    const SharedConfigPartSelection selection(parts, {"three", "one"});
    EXPECT_THAT(selection.checkedParts(), ElementsAre(parts[0], parts[2]));
}

TEST_F(SharedConfigPartSelectionTest, DeclarationIsAbsentForAWholeFileAndEmptyForNothingChecked) {
    EXPECT_EQ(SharedConfigPartSelection::everything(parts).declaration(), std::nullopt);
    EXPECT_EQ(SharedConfigPartSelection(parts, {}).declaration(),
              std::optional<std::vector<PresetCarriedPart>>(std::vector<PresetCarriedPart>{}));
    EXPECT_EQ(SharedConfigPartSelection(parts, {"three", "one"}).declaration(),
              (std::optional<std::vector<PresetCarriedPart>>(
                  std::vector<PresetCarriedPart>{{"one", "One"}, {"three", "Three"}})));

    const SharedConfigPartSelection noParts({}, {"one"});
    EXPECT_TRUE(noParts.isComplete());
    EXPECT_EQ(noParts.declaration(), std::nullopt);
}

} // namespace
} // namespace vorlane

// The part coverage readings over values made here: the members a stored file holds are read
// through a package's configuration entry, a path walks the member it starts under, each
// resolution names its case, and a destination whose part is not the one its rows make is named.
#include "Probes/SharedConfig/PartCoverageMeasures.h"

#include "Engine/Configuration/PresetPackage.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Probes/Kit/ProbeBytes.h"

#include <gtest/gtest.h>

namespace vorlane::probes::partcoverage {
namespace {

using Names = std::set<std::string>;

TEST(PartCoverageMeasures, TheMembersUnderConfigAreReadLooseOrPackaged) {
    // The version stands beside "config" and not under it, so it must not turn up among the names.
    const std::string stored =
        R"({"formatVersion":7,"config":{"chrome":{},"overrides":[],"sources":[]}})";
    // A "config" that is an array has no member names, and a "chrome" at the top level does not
    // count because it is outside "config". Text that is not JSON and an array at the top also
    // give an empty set.
    const struct {
        std::vector<std::uint8_t> bytes;
        Names names;
    } cases[] = {
        {makeUTF8Data(stored), {"chrome", "overrides", "sources"}},
        {PresetPackage::write(makeUTF8Data(stored)), {"chrome", "overrides", "sources"}},
        {makeUTF8Data(R"({"config":[]})"), {}},
        {makeUTF8Data(R"({"chrome":{"itemSize":40}})"), {}},
        {makeUTF8Data("not json"), {}},
        {makeUTF8Data("[1,2]"), {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(configMemberNames(each.bytes), each.names)
            << std::string(each.bytes.begin(), each.bytes.end());
    }
}

TEST(PartCoverageMeasures, APathWalksTheMemberItStartsUnder) {
    // Builds a carried value from a path alone. The origin is the same for each, since these cases
    // differ only in their paths.
    const auto bound = [](std::string path) {
        return SharedConfigCarriedValue{
            std::move(path), SharedConfigCarriedValue::Origin::boundField({"ext", "key"})};
    };
    // The member is the piece after "config.", cut at the next dot or bracket, so
    // "config.sources[0].id" gives sources and "config.sections" gives sections. "configuration.x"
    // shares the first letters but not the dot, so it gives nothing, like the two paths outside
    // the configuration.
    const std::vector<SharedConfigCarriedValue> values{
        bound("config.sources[0].id"),   bound("config.layoutManager.id"),
        bound("config.chrome.itemSize"), bound("config.sections"),
        bound("formatVersion"),          bound("meta.name"),
        bound("configuration.x")};
    EXPECT_EQ(walkedConfigMembers(values),
              (Names{"chrome", "layoutManager", "sections", "sources"}));
    EXPECT_TRUE(walkedConfigMembers({}).empty());
}

TEST(PartCoverageMeasures, EachResolutionNamesItsCase) {
    const std::vector<SharedConfigPart> parts{
        {"app.vorlane.chrome/content", "Content", "Bar", {{"app.vorlane.chrome", "show-labels"}}},
        {"host.general", "General", std::nullopt, {}}};
    // The quoted title is looked up in the parts by id. com.gone is not among them, so its id is
    // written again in place of a title. Contested ids keep the order they were given in.
    const struct {
        SharedConfigResolution resolution;
        std::string text;
    } cases[] = {
        {SharedConfigResolution::part("host.general"), "part:host.general \"General\""},
        {SharedConfigResolution::part("com.gone"), "part:com.gone \"com.gone\""},
        {SharedConfigResolution::nonValue(SharedConfigNonValueClass::formatCarrier),
         "class:formatCarrier"},
        {SharedConfigResolution::nonValue(SharedConfigNonValueClass::resolverInput),
         "class:resolverInput"},
        {SharedConfigResolution::contested({"host.general", "app.vorlane.chrome/content"}),
         "CONTESTED:host.general|app.vorlane.chrome/content"},
        {SharedConfigResolution::unresolved(), "UNRESOLVED"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(resolutionText(each.resolution, parts), each.text);
    }
}

// Without an owner, the binding leaves it to the section the row stands in. With one, the field
// belongs to that owner instead.
SettingsRow toggleBinding(std::string key, std::optional<std::string> owner = std::nullopt) {
    return SettingsRow::toggle(SettingsToggle{
        "Toggle", {}, std::nullopt, false, std::nullopt, SettingsBinding{std::move(key), owner}});
}

SettingsRenderedDestination destination(std::string id, std::vector<SettingsRow> rows) {
    SettingsRenderedDestination made;
    // The id is copied and not moved, because the title and the section's owner are still built
    // from it below.
    made.id = id;
    made.title = "Title " + id;
    made.sections = {
        OwnedSettingsSection{"owner." + id, SettingsSection{"Section", std::move(rows)}}};
    return made;
}

TEST(PartCoverageMeasures, ADestinationWhosePartIsNotTheOneItsRowsMakeIsNamed) {
    // Destination a makes two fields: x under the section's owner "owner.a", named by two rows but
    // kept once, and y under its own owner "other". Destination b has no rows, so no part is
    // expected for it.
    const std::vector<SettingsRenderedDestination> destinations{
        destination("a", {toggleBinding("x"), toggleBinding("y", "other"), toggleBinding("x")}),
        destination("b", {}),
    };
    const SharedConfigPart partA{"a", "Title a", std::nullopt, {{"owner.a", "x"}, {"other", "y"}}};
    // The same two fields in reverse order, which must count as a mismatch because field order
    // belongs to the part.
    SharedConfigPart reordered = partA;
    std::swap(reordered.fields.front(), reordered.fields.back());
    SharedConfigPart retitled = partA;
    retitled.title = "Another";
    // Any part for b is wrong, since b has no rows to make one from.
    const SharedConfigPart partB{"b", "Title b", std::nullopt, {{"owner.b", "z"}}};
    // No destination has the id c, so this part is reported under its own id.
    const SharedConfigPart stray{"c", "Title c", std::nullopt, {{"owner.c", "z"}}};
    // A part is also wrong when it is missing or present twice, and a doubled part is still named
    // once. partA alone passes, which shows that b needs no part.
    const struct {
        std::vector<SharedConfigPart> parts;
        std::vector<std::string> mismatched;
    } cases[] = {
        {{partA}, {}},           {{}, {"a"}},         {{partA, partA}, {"a"}},
        {{reordered}, {"a"}},    {{retitled}, {"a"}}, {{partA, partB}, {"b"}},
        {{partA, stray}, {"c"}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(mismatchedDestinations(destinations, each.parts), each.mismatched);
    }
}

} // namespace
} // namespace vorlane::probes::partcoverage

// The choice load check's reading of the file's choices: the fields that write them, which of a
// field's members stand on another case, and the part a narrowed load leaves out.
#include "Probes/SharedConfig/ChoiceLoadProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Members = std::map<std::string, nlohmann::json>;
using Names = std::vector<std::string>;

nlohmann::json caseObject(const std::string& name) {
    return nlohmann::json{{name, nlohmann::json::object()}};
}

const SettingsField edge{"app.vorlane.chrome", "edge"};
const SettingsField sizing{"app.vorlane.chrome", "sizing"};
const SettingsField size{"app.vorlane.chrome", "icon-size"};

// One setting writes the edge's two halves, and a member no choice of the file names binds
// nothing: fields come once, at their first place, with their choices in name order.
TEST(ChoiceLoadFields, EachFieldComesOnceWithTheChoicesItWrites) {
    const Members choices = {{"orientation", caseObject("horizontal")},
                             {"crossSide", caseObject("end")},
                             {"sizing", caseObject("fullAxis")}};
    const std::vector<SharedConfigCarriedValues::CarriedChromeKey> carried = {
        {"orientation", edge}, {"itemSize", size}, {"sizing", sizing}, {"crossSide", edge}};
    const auto fields = fieldsBindingChoices(carried, choices);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].field, edge);
    EXPECT_EQ(fields[0].members, (Names{"crossSide", "orientation"}));
    EXPECT_EQ(fields[1].field, sizing);
    EXPECT_EQ(fields[1].members, (Names{"sizing"}));
    EXPECT_TRUE(fieldsBindingChoices(carried, {}).empty());
}

TEST(ChoiceLoadFields, AMemberMovesWhenItsLiveCaseTextDiffersFromTheFiles) {
    const Members file = {{"crossSide", caseObject("end")},
                          {"orientation", caseObject("horizontal")},
                          {"both", nlohmann::json{{"a", 1}, {"b", 2}}}};
    struct Case {
        Members live;
        Names moved;
    };
    for (const auto& c : std::vector<Case>{
             {{{"crossSide", caseObject("end")}, {"orientation", caseObject("horizontal")}}, {}},
             {{{"crossSide", caseObject("start")}, {"orientation", caseObject("horizontal")}},
              {"crossSide"}},
             {{{"orientation", caseObject("vertical")}}, {"crossSide", "orientation"}},
             {{{"crossSide", nlohmann::json{{"end", 1}, {"start", 2}}},
               {"orientation", caseObject("horizontal")}},
              {"crossSide"}}}) {
        EXPECT_EQ(movedMembers({"crossSide", "orientation"}, file, c.live), c.moved)
            << nlohmann::json(c.live).dump();
    }
    // A file value naming no single case stands as "<none>", as a live value naming none does.
    EXPECT_TRUE(
        movedMembers({"both"}, file, {{"both", nlohmann::json{{"x", 1}, {"y", 2}}}}).empty());
    EXPECT_EQ(movedMembers({"both"}, file, {{"both", caseObject("a")}}), (Names{"both"}));
    EXPECT_EQ(caseTextOf(file.at("both")), "<none>");
}

TEST(ChoiceLoadFields, ThePartLeftOutIsTheFirstInCatalogOrderBindingAMovedField) {
    const std::vector<SharedConfigPart> parts = {{"general", "General", std::nullopt, {size}},
                                                 {"edge", "Edge", std::nullopt, {sizing, edge}},
                                                 {"look", "Look", std::nullopt, {edge}}};
    EXPECT_EQ(partLeftOut(parts, {edge})->id, "edge");
    EXPECT_EQ(partLeftOut(parts, {size, edge})->id, "general");
    EXPECT_EQ(partLeftOut(parts, {SettingsField{"app.vorlane.materials", "material"}}),
              std::nullopt);
    EXPECT_EQ(partLeftOut(parts, {}), std::nullopt);
}

} // namespace
} // namespace vorlane::probes

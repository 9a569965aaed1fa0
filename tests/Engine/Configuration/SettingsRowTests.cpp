// The kind-independent views of settings rows: search texts, row key, visibility, bound controls
// and the declared default as it would be stored.
#include "Engine/Configuration/SettingsRow.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace vorlane;

namespace {

using Texts = std::vector<std::string>;
using Bound = std::vector<SettingsBoundControl>;

const SettingsCondition kWhenShown("show", {"true"});

SettingsPicker rowCell(std::string label, std::string key) {
    return SettingsPicker{std::move(label), {},           {{"On", "on"}, {"Off", "off"}},     "on",
                          std::nullopt,     std::nullopt, SettingsBinding{std::move(key), {}}};
}

SettingsMatrix matrix() {
    return SettingsMatrix{
        "Badges",
        {"dots"},
        {"Count", "Dot", "Label"},
        {SettingsMatrixRow{"Mail",
                           {rowCell("Mail count", "mail.count"), rowCell("Mail dot", "mail.dot"),
                            rowCell("Mail label", "mail.label")}},
         SettingsMatrixRow{"Chat",
                           {rowCell("Chat count", "chat.count"), rowCell("Chat dot", "chat.dot"),
                            rowCell("Chat label", "chat.label")}}},
        "Which badges show",
        kWhenShown};
}

struct ViewCase {
    const char* name;
    SettingsRow row;
    SettingsRow::Kind kind;
    std::string label;
    std::optional<std::string> caption;
    Texts keywords;
    std::string rowKey;
    std::optional<SettingsCondition> visibility;
    Bound bound;
    std::optional<SettingsDeclaredDefault> declaredDefault;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsRowViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(SettingsRowViews, PickTheFieldsOfTheirKind) {
    const ViewCase& c = GetParam();
    EXPECT_EQ(c.row.kind(), c.kind);
    EXPECT_EQ(c.row.searchLabel(), c.label);
    EXPECT_EQ(c.row.searchCaption(), c.caption);
    EXPECT_EQ(c.row.searchKeywords(), c.keywords);
    EXPECT_EQ(c.row.rowKey(), c.rowKey);
    EXPECT_EQ(c.row.visibility(), c.visibility);
    EXPECT_EQ(c.row.boundControls(), c.bound);
    EXPECT_EQ(c.row.declaredDefault(), c.declaredDefault);
}

const SettingsBinding kOther{"other.key", "com.example.other"};

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsRowViews,
    ::testing::Values(
        ViewCase{"ToggleOn",
                 SettingsRow::toggle(
                     {"Show clock", {"time"}, "In the bar", true, kWhenShown, {"clock", {}}}),
                 SettingsRow::Kind::toggle, "Show clock", "In the bar", Texts{"time"}, "clock",
                 kWhenShown, Bound{{{"clock", {}}, "Show clock"}},
                 SettingsDeclaredDefault{"clock", "true"}},
        ViewCase{"ToggleOff",
                 SettingsRow::toggle({"Dim", {}, std::nullopt, false, std::nullopt, kOther}),
                 SettingsRow::Kind::toggle, "Dim", std::nullopt, Texts{}, "other.key", std::nullopt,
                 Bound{{kOther, "Dim"}}, SettingsDeclaredDefault{"other.key", "false"}},
        ViewCase{"Picker",
                 SettingsRow::picker({"Size",
                                      {"scale"},
                                      {{"Small", "s"}, {"Large", "l"}},
                                      "l",
                                      "Item size",
                                      std::nullopt,
                                      {"size", {}}}),
                 SettingsRow::Kind::picker, "Size", "Item size", Texts{"scale"}, "size",
                 std::nullopt, Bound{{{"size", {}}, "Size"}}, SettingsDeclaredDefault{"size", "l"}},
        // The default is declared as written, even when no option carries it.
        ViewCase{
            "PickerWithForeignDefault",
            SettingsRow::picker(
                {"Size", {}, {{"Small", "s"}}, "xl", std::nullopt, std::nullopt, {"size", {}}}),
            SettingsRow::Kind::picker, "Size", std::nullopt, Texts{}, "size", std::nullopt,
            Bound{{{"size", {}}, "Size"}}, SettingsDeclaredDefault{"size", "xl"}},
        ViewCase{
            "TextField",
            SettingsRow::textField({"Name", {"title"}, "Shown on hover", kWhenShown, {"name", {}}}),
            SettingsRow::Kind::textField, "Name", "Shown on hover", Texts{"title"}, "name",
            kWhenShown, Bound{{{"name", {}}, "Name"}}, std::nullopt},
        ViewCase{"Slider",
                 SettingsRow::slider({"Delay",
                                      {},
                                      {{"0", "None"}, {"250", "Short"}},
                                      "250",
                                      std::nullopt,
                                      std::nullopt,
                                      {"delay", {}}}),
                 SettingsRow::Kind::slider, "Delay", std::nullopt, Texts{}, "delay", std::nullopt,
                 Bound{{{"delay", {}}, "Delay"}}, SettingsDeclaredDefault{"delay", "250"}},
        ViewCase{"ContinuousSliderDefaultIsClampedAndWrittenAsADouble",
                 SettingsRow::continuousSlider({"Opacity",
                                                {"alpha"},
                                                0,
                                                1,
                                                0.1,
                                                2,
                                                "%",
                                                std::nullopt,
                                                std::nullopt,
                                                {"opacity", {}}}),
                 SettingsRow::Kind::continuousSlider, "Opacity", std::nullopt, Texts{"alpha"},
                 "opacity", std::nullopt, Bound{{{"opacity", {}}, "Opacity"}},
                 SettingsDeclaredDefault{"opacity", "1.0"}},
        ViewCase{"ContinuousSliderFractionalDefault",
                 SettingsRow::continuousSlider({"Gap",
                                                {},
                                                0,
                                                10,
                                                0.5,
                                                0.25,
                                                std::nullopt,
                                                std::nullopt,
                                                std::nullopt,
                                                {"gap", {}}}),
                 SettingsRow::Kind::continuousSlider, "Gap", std::nullopt, Texts{}, "gap",
                 std::nullopt, Bound{{{"gap", {}}, "Gap"}}, SettingsDeclaredDefault{"gap", "0.25"}},
        // Never "nan": the declared default must read back as a number.
        ViewCase{"ContinuousSliderNaNDefault",
                 SettingsRow::continuousSlider({"Gap",
                                                {},
                                                3,
                                                10,
                                                1,
                                                std::numeric_limits<double>::quiet_NaN(),
                                                std::nullopt,
                                                std::nullopt,
                                                std::nullopt,
                                                {"gap", {}}}),
                 SettingsRow::Kind::continuousSlider, "Gap", std::nullopt, Texts{}, "gap",
                 std::nullopt, Bound{{{"gap", {}}, "Gap"}}, SettingsDeclaredDefault{"gap", "3.0"}},
        ViewCase{"Color",
                 SettingsRow::color(
                     {"Tint", {"colour"}, {1, 0, 0.5, 1}, "Accent", std::nullopt, {"tint", {}}}),
                 SettingsRow::Kind::color, "Tint", "Accent", Texts{"colour"}, "tint", std::nullopt,
                 Bound{{{"tint", {}}, "Tint"}}, SettingsDeclaredDefault{"tint", "1.0,0.0,0.5,1.0"}},
        ViewCase{"CustomWithBindings",
                 SettingsRow::custom({"hotkeys",
                                      "Shortcuts",
                                      {"keys"},
                                      "Press to record",
                                      true,
                                      {{"open", {}}, kOther},
                                      kWhenShown}),
                 SettingsRow::Kind::custom, "Shortcuts", "Press to record", Texts{"keys"},
                 "hotkeys", kWhenShown, Bound{{{"open", {}}, "Shortcuts"}, {kOther, "Shortcuts"}},
                 std::nullopt},
        ViewCase{"CustomWithoutBindings",
                 SettingsRow::custom({"about", "About", {}, std::nullopt, false, {}, std::nullopt}),
                 SettingsRow::Kind::custom, "About", std::nullopt, Texts{}, "about", std::nullopt,
                 Bound{}, std::nullopt},
        // Six cells in two rows: each bound with its own label, row by row.
        ViewCase{"MatrixBindsItsCells", SettingsRow::matrix(matrix()), SettingsRow::Kind::matrix,
                 "Badges", "Which badges show", Texts{"dots"}, "Badges", kWhenShown,
                 Bound{{{"mail.count", {}}, "Mail count"},
                       {{"mail.dot", {}}, "Mail dot"},
                       {{"mail.label", {}}, "Mail label"},
                       {{"chat.count", {}}, "Chat count"},
                       {{"chat.dot", {}}, "Chat dot"},
                       {{"chat.label", {}}, "Chat label"}},
                 std::nullopt},
        ViewCase{"List",
                 SettingsRow::list({"pinned-apps",
                                    "Pinned",
                                    {"apps"},
                                    "Drag to reorder",
                                    true,
                                    "Show",
                                    "Visible",
                                    "Shows the app",
                                    "Options",
                                    SettingsListEmptyState{"Nothing pinned", std::nullopt},
                                    SettingsListAction{"Add…", std::nullopt},
                                    {{"pinned", {}}, {"hidden", {}}},
                                    std::nullopt}),
                 SettingsRow::Kind::list, "Pinned", "Drag to reorder", Texts{"apps"}, "pinned-apps",
                 std::nullopt, Bound{{{"pinned", {}}, "Pinned"}, {{"hidden", {}}, "Pinned"}},
                 std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(SettingsRow, EqualityComparesKindAndEveryField) {
    const SettingsToggle base{"Show", {"k"}, "c", true, kWhenShown, {"show", {}}};
    const SettingsRow row = SettingsRow::toggle(base);
    EXPECT_EQ(row, SettingsRow::toggle(base));

    std::vector<SettingsToggle> changed(6, base);
    changed[0].label = "Hide";
    changed[1].keywords.push_back("more");
    changed[2].caption.reset();
    changed[3].defaultValue = false;
    changed[4].visibleWhen = SettingsCondition("show", {"false"});
    changed[5].binding.extensionID = "com.example.other";
    for (const auto& other : changed) {
        EXPECT_NE(row, SettingsRow::toggle(other));
    }

    // A text field with the same label, caption, keywords and binding is another kind of row.
    const SettingsRow field =
        SettingsRow::textField({"Show", {"k"}, "c", kWhenShown, {"show", {}}});
    EXPECT_NE(row, field);
    EXPECT_EQ(field.control<SettingsToggle>(), nullptr);
    ASSERT_NE(row.control<SettingsToggle>(), nullptr);
    EXPECT_EQ(*row.control<SettingsToggle>(), base);
}

TEST(SettingsRow, ContinuousSlidersCompareAsNumbers) {
    const auto make = [](double defaultValue) {
        return SettingsRow::continuousSlider({"Gap",
                                              {},
                                              0,
                                              10,
                                              1,
                                              defaultValue,
                                              std::nullopt,
                                              std::nullopt,
                                              std::nullopt,
                                              {"gap", {}}});
    };
    EXPECT_EQ(make(0.0), make(-0.0));
    EXPECT_NE(make(1.0), make(2.0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(make(nan), make(nan));
}

} // namespace

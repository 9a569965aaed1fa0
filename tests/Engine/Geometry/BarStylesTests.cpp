// The style vocabulary of the bar geometry: string forms read exactly, derived flags, hover
// fields, and containment in rounded regions.
#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Geometry/RoundedRegion.h"
#include "Engine/Layout/DockEdge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// Every case's text reads back as that case, and the texts are those given, in case order.
template <class E, class Parse>
void expectForms(const std::vector<E>& all, const std::vector<std::string>& texts, Parse parse) {
    ASSERT_EQ(all.size(), texts.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(rawValue(all[i]), texts[i]);
        EXPECT_EQ(parse(texts[i]), all[i]) << texts[i];
    }
}

TEST(BarStyles, StringFormsOfEveryStyle) {
    expectForms(allActiveIndicatorStyles(), {"none", "dot", "bar"}, parseActiveIndicatorStyle);
    expectForms(allSectionBoundaryStyles(), {"none", "line"}, parseSectionBoundaryStyle);
    expectForms(allMultiplicityStyles(), {"none", "count", "dots", "segments"},
                parseMultiplicityStyle);
    expectForms(allMultiplicityOverflows(), {"simple", "exact"}, parseMultiplicityOverflow);
    expectForms(allSegmentDivisionStyles(), {"fit", "places", "share"}, parseSegmentDivisionStyle);
    expectForms(allHoverEffects(), {"none", "default", "wash-only", "rise"}, parseHoverEffect);
    EXPECT_EQ(allHoverEffects().front(), HoverEffect::off);
    EXPECT_EQ(rawValue(HoverEffect::standard), "default");
}

TEST(BarStyles, OtherTextsParseToNothing) {
    for (const char* text : {"washOnly", "Default", "", "standard", "hidden", "off", " dot"}) {
        EXPECT_EQ(parseHoverEffect(text), std::nullopt) << text;
        EXPECT_EQ(parseActiveIndicatorStyle(text), std::nullopt) << text;
        EXPECT_EQ(parseMultiplicityStyle(text), std::nullopt) << text;
    }
    EXPECT_EQ(parseSegmentDivisionStyle("Fit"), std::nullopt);
}

TEST(BarStyles, DerivedFlags) {
    EXPECT_FALSE(isVisible(ActiveIndicatorStyle::hidden));
    EXPECT_TRUE(isVisible(ActiveIndicatorStyle::dot));
    EXPECT_FALSE(isBar(ActiveIndicatorStyle::dot));
    EXPECT_TRUE(isBar(ActiveIndicatorStyle::bar));
    EXPECT_FALSE(isVisible(SectionBoundaryStyle::hidden));
    EXPECT_TRUE(isVisible(SectionBoundaryStyle::line));
    const struct {
        MultiplicityStyle style;
        bool count, run, divides;
    } rows[] = {{MultiplicityStyle::off, false, false, false},
                {MultiplicityStyle::count, true, false, false},
                {MultiplicityStyle::dots, false, true, false},
                {MultiplicityStyle::segments, false, true, true}};
    for (const auto& row : rows) {
        EXPECT_EQ(usesCountBadge(row.style), row.count) << rawValue(row.style);
        EXPECT_EQ(drawsSlotRun(row.style), row.run) << rawValue(row.style);
        EXPECT_EQ(dividesOneBar(row.style), row.divides) << rawValue(row.style);
    }
    EXPECT_FALSE(namesTheRemainder(MultiplicityOverflow::simple));
    EXPECT_TRUE(namesTheRemainder(MultiplicityOverflow::exact));
    const struct {
        HoverEffect effect;
        bool wash;
        double inset;
    } effects[] = {{HoverEffect::off, false, 0},
                   {HoverEffect::standard, true, 0.1},
                   {HoverEffect::washOnly, true, 0},
                   {HoverEffect::rise, false, 0}};
    for (const auto& row : effects) {
        EXPECT_EQ(showsWash(row.effect), row.wash) << rawValue(row.effect);
        EXPECT_EQ(contentInsetRequirement(row.effect), row.inset) << rawValue(row.effect);
    }
}

TEST(BarStyles, HoverFieldsAndDockEdges) {
    EXPECT_EQ(HoverField::identity(), HoverField::identity());
    EXPECT_EQ(HoverField::lift({10, 40}), HoverField::lift({10, 40}));
    EXPECT_NE(HoverField::lift({10, 40}), HoverField::lift({10, 41}));
    EXPECT_NE(HoverField::lift({0, 0}), HoverField::identity());
    EXPECT_EQ(HoverField::identity().curve(), nullptr);
    EXPECT_NE((DockEdge{Orientation::horizontal, CrossSide::end}),
              (DockEdge{Orientation::horizontal, CrossSide::start}));
}

TEST(RoundedRegion, ContainsThePointsWithinItsRoundedCorners) {
    const RoundedRegion square{{{0, 0}, {100, 50}}, 0};
    // Radius 0: the closed rectangle, edges included.
    EXPECT_TRUE(square.contains({0, 0}));
    EXPECT_TRUE(square.contains({100, 50}));
    EXPECT_FALSE(square.contains({100.001, 50}));

    const RoundedRegion rounded{{{0, 0}, {100, 50}}, 10};
    EXPECT_TRUE(rounded.contains({50, 0}));
    EXPECT_TRUE(rounded.contains({0, 25}));
    // The corner is cut: (0, 0) is √200 from the inner rectangle's corner (10, 10).
    EXPECT_FALSE(rounded.contains({0, 0}));
    EXPECT_TRUE(rounded.contains({10 - std::sqrt(50.0) + 0.01, 10 - std::sqrt(50.0) + 0.01}));

    // Narrower or lower than twice the radius: no point at all.
    const RoundedRegion thin{{{0, 0}, {100, 19}}, 10};
    EXPECT_FALSE(thin.contains({50, 9.5}));
    const RoundedRegion exact{{{0, 0}, {100, 20}}, 10};
    EXPECT_TRUE(exact.contains({50, 10}));
}

} // namespace
} // namespace vorlane

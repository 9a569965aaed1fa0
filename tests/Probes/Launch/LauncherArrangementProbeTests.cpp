// The launcher arrangement's judgements over resolved slots: each arrangement's expected sections
// and order, the switch keeping the items and the windows' order (a swap or a missing window
// fails it), the withheld launcher, and the strip pictures' labels and widths.
#include "Probes/Launch/LauncherArrangementProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

const std::string a = "item.launcher.bundle:" + std::string(arrangementBundleA);
const std::string b = "item.launcher.bundle:" + std::string(arrangementBundleB);
const std::string alpha = "item.window.alpha";
const std::string bravo = "item.window.bravo";

std::vector<ResolvedSlot> inSection(const std::string& section, std::vector<std::string> ids) {
    std::vector<ResolvedSlot> slots;
    for (std::size_t index = 0; index < ids.size(); ++index) {
        slots.push_back(ResolvedSlot{ids[index], section, static_cast<std::int64_t>(index)});
    }
    return slots;
}

std::vector<ResolvedSlot> joined(std::vector<ResolvedSlot> first,
                                 const std::vector<ResolvedSlot>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(LauncherArrangementChecks, OwnSectionWantsBothLaunchersApartFromTheWindows) {
    struct Case {
        const char* name;
        std::vector<ResolvedSlot> slots;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"apart", joined(inSection("launchers", {a, b}), inSection("primary", {alpha, bravo})),
         true},
        {"reversed launchers",
         joined(inSection("launchers", {b, a}), inSection("primary", {alpha, bravo})), false},
        {"one launcher among the windows",
         joined(inSection("launchers", {a}), inSection("primary", {b, alpha, bravo})), false},
        {"intermingled", inSection("primary", {a, b, alpha, bravo}), false},
    };
    for (const auto& each : cases) {
        bool failed = !each.passes;
        const auto text = ownSectionText(each.slots, failed);
        EXPECT_EQ(failed, !each.passes) << each.name;
        EXPECT_EQ(text.starts_with(each.passes ? "ac-own-section=OK " : "ac-own-section=FAIL "),
                  true)
            << text;
    }
}

TEST(LauncherArrangementChecks, IntermingledWantsTheLaunchersAheadOfTheWindows) {
    bool failed = true;
    EXPECT_EQ(intermingledText(inSection("primary", {a, b, alpha, bravo}), failed),
              "ac-intermingled=OK launcher-slots-in-launchers=0 primary=[\"" + a + "\", \"" + b +
                  "\", \"" + alpha + "\", \"" + bravo + "\"]");
    EXPECT_FALSE(failed);
    (void)intermingledText(inSection("primary", {alpha, bravo, a, b}), failed);
    EXPECT_TRUE(failed);
    const auto apart = joined(inSection("launchers", {a, b}), inSection("primary", {alpha, bravo}));
    EXPECT_EQ(intermingledText(apart, failed).find("launcher-slots-in-launchers=2"),
              std::string("ac-intermingled=FAIL ").size());
    EXPECT_TRUE(failed);
}

TEST(LauncherArrangementChecks, TheSwitchKeepsItemsAndWindowOrder) {
    const std::vector<ItemIdentity> both = {ItemIdentity{"bundle:a"}, ItemIdentity{"bundle:b"}};
    const auto own = joined(inSection("launchers", {a, b}), inSection("primary", {alpha, bravo}));
    const auto mixed = inSection("primary", {a, b, alpha, bravo});
    bool failed = true;
    EXPECT_EQ(switchPreservesText(both, {both[1], both[0]}, own, mixed, failed),
              "ac-switch-preserves=OK same-identities=true window-order-stable=true");
    EXPECT_FALSE(failed);
    EXPECT_EQ(switchPreservesText(both, {both[0]}, own, mixed, failed),
              "ac-switch-preserves=FAIL same-identities=false window-order-stable=true");
    EXPECT_EQ(
        switchPreservesText(both, both, own, inSection("primary", {a, b, bravo, alpha}), failed),
        "ac-switch-preserves=FAIL same-identities=true window-order-stable=false");
    EXPECT_EQ(switchPreservesText(both, both, inSection("launchers", {a, b}), mixed, failed),
              "ac-switch-preserves=FAIL same-identities=true window-order-stable=false");
    EXPECT_TRUE(failed);
}

TEST(LauncherArrangementChecks, AnOpenApplicationsLauncherIsWithheldInBoth) {
    const ItemIdentity kept{"bundle:" + std::string(arrangementBundleB)};
    const ItemIdentity open{"bundle:" + std::string(arrangementBundleA)};
    bool failed = true;
    EXPECT_EQ(hideWhileOpenText({kept}, {kept}, failed),
              "ac-hide-while-open=OK own=1 intermingled=1");
    EXPECT_FALSE(failed);
    EXPECT_EQ(hideWhileOpenText({open, kept}, {kept}, failed),
              "ac-hide-while-open=FAIL own=2 intermingled=1");
    EXPECT_EQ(hideWhileOpenText({kept}, {}, failed),
              "ac-hide-while-open=FAIL own=1 intermingled=0");
    EXPECT_TRUE(failed);
}

TEST(LauncherArrangementStrips, LabelsAndWidths) {
    EXPECT_EQ(stripBoxLabel(a), "L\u00b7first");
    EXPECT_EQ(stripBoxLabel(alpha), "W\u00b7alpha");
    EXPECT_EQ(stripBoxLabel("item.other"), "item.other");
    // Two sections of two boxes: 12 + 2 * 82 + 34 + 2 * 82; the windows alone start at 12.
    EXPECT_EQ(
        stripWidth(joined(inSection("launchers", {a, b}), inSection("primary", {alpha, bravo}))),
        374.0);
    EXPECT_EQ(stripWidth(inSection("primary", {alpha, bravo})), 176.0);
    EXPECT_EQ(stripWidth({}), 12.0);
}

} // namespace
} // namespace vorlane::probes

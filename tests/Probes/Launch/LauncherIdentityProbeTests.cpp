// The launcher identity's judgements of the emitted launchers and of its readings: a look that is
// no icon shows the placeholder and fails, a title equal to the identifier fails although the
// installed name is the same text, the absent application passes with any symbol and exactly two
// launchers, the read budget is strict, and the icon agreement shows at most five identifiers.
#include "Probes/Launch/LauncherIdentityProbe.h"

#include "Sources/Applications/KeptApplications.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane::probes {
namespace {

const std::string subject = "org.example.probe.subject";
const std::string absent(absentApplicationID);

SourceItem launcher(const std::string& bundleID, RenderSpec render) {
    SourceItem item = SourceItem::forTest("item.launcher.bundle:" + bundleID,
                                          KeptApplications::pinIdentity(bundleID),
                                          Placement{"launchers", ItemPlacement::index(0)}, {});
    item.render = std::move(render);
    return item;
}

EmittedLaunchers emitted(RenderSpec subjectLook, RenderSpec absentLook) {
    EmittedLaunchers items;
    items.emplace(subject, launcher(subject, std::move(subjectLook)));
    items.emplace(absent, launcher(absent, std::move(absentLook)));
    return items;
}

const RenderSpec installedLook = RenderSpec::icon(ImageRef::hostImage(subject), "Subject");
const RenderSpec absentLook = RenderSpec::icon(ImageRef::systemSymbol("app.badge"), absent);

TEST(LauncherIdentityItems, TheInstalledLookWithAResolvedImagePasses) {
    const auto items = emitted(installedLook, absentLook);
    const auto icon = iconCriterion(items, subject, std::pair{64.0, 64.0});
    EXPECT_EQ(icon.line(), "ac1 ref=hostImage(" + subject + ") resolvedIcon=(64.0, 64.0) OK");
    EXPECT_TRUE(titleCriterion(items, subject, "Subject").passed);
    EXPECT_EQ(absentApplicationCriterion(items, false).line(),
              "ac3 ref=systemSymbol(app.badge) itemsEmitted=2 OK");
}

TEST(LauncherIdentityItems, AComposedLookShowsThePlaceholderAndFails) {
    const auto items = emitted(RenderSpec::composed(RenderAttributes{}), absentLook);
    const auto icon = iconCriterion(items, subject, std::pair{64.0, 64.0});
    EXPECT_FALSE(icon.passed);
    EXPECT_EQ(icon.detail, "ref=systemSymbol(questionmark) resolvedIcon=(64.0, 64.0)");
    EXPECT_EQ(titleCriterion(items, subject, "Subject").detail, "title=none fromBundle=Subject");
}

TEST(LauncherIdentityItems, TheRightReferenceWithNothingResolvedFails) {
    const auto icon = iconCriterion(emitted(installedLook, absentLook), subject, std::nullopt);
    EXPECT_EQ(icon.line(), "ac1 ref=hostImage(" + subject + ") resolvedIcon=none FAIL");
}

TEST(LauncherIdentityItems, ATitleThatIsTheIdentifierFailsEvenWhenTheNameIsTheSame) {
    const auto items = emitted(RenderSpec::icon(ImageRef::hostImage(subject), subject), absentLook);
    EXPECT_FALSE(titleCriterion(items, subject, subject).passed);
    EXPECT_FALSE(titleCriterion(items, subject, std::nullopt).passed);
}

TEST(LauncherIdentityItems, TheAbsentApplicationIsJudgedByItsSymbolItsImageAndTheCount) {
    struct Case {
        RenderSpec look;
        bool imageResolved;
        bool third;
        bool passes;
    };
    const Case cases[] = {
        {RenderSpec::icon(ImageRef::systemSymbol("xmark"), absent), false, false, true},
        {RenderSpec::icon(ImageRef::hostImage(absent), absent), false, false, false},
        {absentLook, true, false, false},
        {absentLook, false, true, false},
        // A look that is no icon reads as the placeholder symbol.
        {RenderSpec::composed(RenderAttributes{}), false, false, true},
    };
    for (const auto& each : cases) {
        auto items = emitted(installedLook, each.look);
        if (each.third) {
            items.emplace("org.example.probe.third",
                          launcher("org.example.probe.third", installedLook));
        }
        EXPECT_EQ(absentApplicationCriterion(items, each.imageResolved).passed, each.passes)
            << imageRefDescription(launcherImageRef(items.at(absent)));
    }
}

TEST(LauncherIdentityItems, AnEmptyPollFailsAllThreeWithTheirFixedTexts) {
    const EmittedLaunchers none;
    EXPECT_EQ(iconCriterion(none, subject, std::pair{1.0, 1.0}).line(), "ac1 no item emitted FAIL");
    EXPECT_EQ(titleCriterion(none, subject, "Subject").line(),
              "ac2 title=none fromBundle=Subject FAIL");
    EXPECT_EQ(absentApplicationCriterion(none, false).line(),
              "ac3 no item emitted for the absent application FAIL");
}

TEST(LauncherIdentityReadBudget, TheBudgetIsStrictAndAResolvedStrangerFails) {
    ReadBudgetReading within{0.0049, 0.001, 0.001, 0.001, 0.0001, 0};
    EXPECT_TRUE(readBudgetCriterion(within).passed);
    ReadBudgetReading atBudget = within;
    atBudget.pixels = 0.005;
    EXPECT_FALSE(readBudgetCriterion(atBudget).passed);
    ReadBudgetReading resolved = within;
    resolved.strangersResolved = 1;
    EXPECT_FALSE(readBudgetCriterion(resolved).passed);
    EXPECT_EQ(readBudgetCriterion(within).line(),
              "ac4 mint=0.0049s name=0.0010s absentMint=0.0010s pixels=0.0010s "
              "perStrangerOver200=0.0001s strangersResolved=0 perReadBudget=0.005s OK");
}

TEST(LauncherIdentityIconAgreement, SevenDifferingShowTheCountAndTheFirstFive) {
    IconAgreementReading reading;
    reading.compared = 8;
    for (int number = 1; number <= 7; ++number) {
        reading.differing.push_back("org.example.probe.a" + std::to_string(number));
    }
    EXPECT_EQ(iconAgreementCriterion(reading).line(),
              "ac7 compared=8 differing=7 org.example.probe.a1,org.example.probe.a2,"
              "org.example.probe.a3,org.example.probe.a4,org.example.probe.a5 "
              "unmeasuredUnresolvable=0 FAIL");
    EXPECT_EQ(iconAgreementCriterion(IconAgreementReading{1, {}, 2}).line(),
              "ac7 compared=1 differing=0 unmeasuredUnresolvable=2 OK");
    EXPECT_FALSE(iconAgreementCriterion(IconAgreementReading{0, {}, 3}).passed);
}

TEST(LauncherIdentityIconAgreement, TwoPicturesEncodeAlikeOnlyWhenTheyDrawAlike) {
    platform::Bitmap red = platform::Bitmap::blank(4, 4, 1.0);
    platform::Bitmap blue = red;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            red.setPixel(x, y, 0xffff0000u);
            blue.setPixel(x, y, 0xff0000ffu);
        }
    }
    const auto redPNG = iconPNG(platform::Image(red));
    ASSERT_TRUE(redPNG);
    EXPECT_EQ(iconPNG(platform::Image(red)), redPNG);
    EXPECT_NE(iconPNG(platform::Image(blue)), redPNG);
}

} // namespace
} // namespace vorlane::probes

// The chrome keys read from their stored text: numbers with their defaults, bands and the texts
// that do not read, the token decoders, the formatters of the write-back, and the write-back of
// a whole chrome record into the settings bag.
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Platform/Scheduling/Task.h"
#include "tests/Engine/Configuration/RecordingSourceRegistry.h"
#include "tests/Support/CommaDecimalLocale.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/Numbers.h"
#include "tests/Support/OnlyNamed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using Chrome = BundledChromeStrategyExtension;
using Text = std::optional<std::string>;

using test_support::inf;
using test_support::nan;

// Texts that never read as a number, whatever the key.
const std::vector<Text> unreadable = {
    std::string(""),       std::string(" 36"),  std::string("\t36"),
    std::string("\n36"),   std::string("36pt"), std::string("36 "),
    std::string("thirty"), std::string("1,5"),  std::string("3\0006", 3)};

// One row for one decoder. Two tests walk the same rows: one checks the fallback, the other the
// readings, so a new numeric key needs only a new row.
struct NumberCase {
    const char* name;
    // Takes the stored text or nullopt and returns the value in the unit the chrome uses, which
    // may differ from the stored one: "250" milliseconds becomes 0.25 seconds.
    std::function<double(const Text&)> decode;
    double fallback;
    // Stored texts with their expected values. They cover numbers inside the band, beyond its ends
    // and, for most decoders, non-finite ones.
    std::vector<std::pair<Text, double>> readings;
};

// Every numeric decoder: its default for nothing stored and for every unreadable text, and its
// readings of texts around and beyond its band.
const std::vector<NumberCase>& numberCases() {
    // Built once, on the first call, and kept for the rest of the run, so the returned reference
    // stays valid. The rows show two rules for non-finite numbers: itemSize answers "nan" and
    // "inf" with its default 36, whereas the roundness and fraction decoders clamp, so
    // cornerRoundness turns "nan" into 0 and "inf" into 1.
    static const std::vector<NumberCase> cases = {
        {"itemSize",
         Chrome::itemSize,
         36,
         {{"nan", 36},
          {"inf", 36},
          {"-infinity", 36},
          {"-5", 0},
          {"5000", 4096},
          {"40.5", 40.5},
          {"+12", 12},
          {"0x10", 16},
          {"1e3", 1000}}},
        {"edgeInset", Chrome::edgeInset, 0, {{"nan", 0}, {"-1", 0}, {"12", 12}, {"9999", 4096}}},
        {"endPad", Chrome::endPad, 10, {{"inf", 10}, {"-3", 0}, {"22.5", 22.5}, {"5000", 4096}}},
        {"crossPad", Chrome::crossPad, 4, {{"nan", 4}, {"-3", 0}, {"6", 6}, {"4097", 4096}}},
        {"containerPadMinimum",
         Chrome::containerPadMinimum,
         2,
         {{"inf", 2}, {"-1", 0}, {"7", 7}, {"41", 40}}},
        {"containerPadMaximum",
         Chrome::containerPadMaximum,
         4,
         {{"nan", 4}, {"-1", 0}, {"12", 12}, {"100", 40}}},
        {"gapModifier",
         Chrome::gapModifier,
         1,
         {{"inf", 1}, {"-10", -3.5}, {"20", 16}, {"-0.5", -0.5}, {"0.125", 0.125}}},
        {"wallMinimum", Chrome::wallMinimum, 1, {{"nan", 1}, {"-2", 0}, {"4", 3}, {"0.25", 0.25}}},
        {"autoHideSlideDuration",
         Chrome::autoHideSlideDuration,
         0,
         {{"inf", 0}, {"-50", 0}, {"250", 0.25}, {"900", 0.6}}},
        {"autoHideLinger",
         Chrome::autoHideLinger,
         0,
         {{"nan", 0}, {"-1", 0}, {"1500", 1.5}, {"4000", 3}}},
        {"revealDebounce",
         Chrome::revealDebounce,
         0.5,
         {{"inf", 0.5}, {"-inf", 0.5}, {"-20", 0}, {"5000", 3}, {"1200", 1.2}}},
        {"autoHideRevealThreshold",
         Chrome::autoHideRevealThreshold,
         0,
         {{"nan", 0}, {"-5", 0}, {"50", 0.5}, {"200", 1.5}}},
        {"autoHideReach",
         Chrome::autoHideReach,
         0,
         {{"inf", 0}, {"-5", 0}, {"250", 2.5}, {"400", 3}}},
        {"autoHideRevealReach",
         Chrome::autoHideRevealReach,
         0,
         {{"nan", 0}, {"75", 0.75}, {"301", 3}}},
        {"autoHideBand",
         Chrome::autoHideBand,
         1,
         {{"inf", 1}, {"-20", 0}, {"200", 1.5}, {"80", 0.8}}},
        {"cornerRoundness",
         Chrome::cornerRoundness,
         1,
         {{"150", 1}, {"inf", 1}, {"-3", 0}, {"nan", 0}, {"-inf", 0}, {"25", 0.25}}},
        {"itemCornerRoundness",
         Chrome::itemCornerRoundness,
         0.5,
         {{"nan", 0}, {"inf", 1}, {"20", 0.2}}},
        {"activeIndicatorBarWidthFraction",
         Chrome::activeIndicatorBarWidthFraction,
         0.45,
         {{"nan", 0}, {"120", 1}, {"60", 0.6}}},
        {"activeIndicatorThicknessFraction",
         Chrome::activeIndicatorThicknessFraction,
         0.70,
         {{"-inf", 0}, {"-1", 0}, {"35", 0.35}}},
    };
    return cases;
}

TEST(ChromeNumberDecoding, NothingStoredAndUnreadableTextGiveTheDefault) {
    for (const auto& c : numberCases()) {
        // The rows share one assertion, so the trace is what tells which decoder failed.
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.decode(std::nullopt), c.fallback);
        // One of these texts holds a NUL between 3 and 6, kept by the explicit length it is built
        // with. A decoder that stopped at the NUL would read 3; for itemSize the right answer is
        // the default 36.
        for (const auto& text : unreadable) {
            SCOPED_TRACE(*text);
            EXPECT_DOUBLE_EQ(c.decode(text), c.fallback);
        }
    }
}

TEST(ChromeNumberDecoding, ReadNumbersAreBoundedAndNonFiniteOnesFollowTheirRule) {
    for (const auto& c : numberCases()) {
        SCOPED_TRACE(c.name);
        for (const auto& [text, expected] : c.readings) {
            SCOPED_TRACE(*text);
            // Clamping comes after the unit conversion. For autoHideSlideDuration "900" is 0.9
            // seconds, cut to 0.6; for autoHideBand "200" is 2.0, cut to 1.5.
            EXPECT_DOUBLE_EQ(c.decode(text), expected);
        }
    }
}

// Runs under a locale whose decimal separator is a comma, where locale-dependent parsing or
// printing would behave differently.
class ChromeNumberDecodingInACommaLocale : public test_support::CommaDecimalLocale {};

TEST_F(ChromeNumberDecodingInACommaLocale, TheProcessLocaleDoesNotChangeHowNumbersRead) {
    // Stored texts use a dot whatever the locale. A parser that followed the locale would stop at
    // the dot here and accept the comma in the next line, which instead has to give the default
    // 36.
    EXPECT_DOUBLE_EQ(Chrome::itemSize(std::string("40.5")), 40.5);
    EXPECT_DOUBLE_EQ(Chrome::itemSize(std::string("40,5")), 36);
    // Writing must ignore the locale as well, otherwise the text written here could not be read
    // back.
    EXPECT_EQ(Chrome::gapModifierString(0.125), "0.125");
}

TEST(ChromeNumberDecoding, HoverRiseLiftsByTheMagnitudeOfTheIconSize) {
    // Each row holds the stored percent, the icon size and the expected lift. Nothing stored or
    // unreadable text means 45 percent: 0.45 * 36 = 16.2 and 0.45 * 20 = 9. Read numbers are held
    // between 10 and 100 percent, so "5" gives 3.6 and "200" gives 36. "nan" ends at the lower
    // bound and "inf" at the upper. A negative or NaN size gives no lift.
    const std::vector<std::tuple<Text, double, double>> cases = {
        {std::nullopt, 36, 16.2},      {std::string("5"), 36, 3.6},  {std::string("200"), 36, 36},
        {std::string("nan"), 36, 3.6}, {std::string("inf"), 36, 36}, {std::string("50"), -10, 0},
        {std::string("50"), nan, 0},   {std::string("junk"), 20, 9}, {std::string("100"), 40, 40},
    };
    for (const auto& [text, size, lift] : cases) {
        SCOPED_TRACE(text.value_or("(none)") + " at " + std::to_string(size));
        EXPECT_DOUBLE_EQ(Chrome::hoverRisePeakLift(text, size), lift);
    }
    // The reach is twice the icon size, 2 * 36 = 72, and a negative size gives 0.
    EXPECT_DOUBLE_EQ(Chrome::hoverRiseReach(36), 72);
    EXPECT_DOUBLE_EQ(Chrome::hoverRiseReach(-1), 0);
}

TEST(ChromeNumberDecoding, SectionBoundaryThicknessPrefersPointsThenTheOlderPercent) {
    // The older setting is a share of the icon size: 25 percent of 36 is 9.
    EXPECT_DOUBLE_EQ(Chrome::sectionBoundaryThicknessPoints(std::nullopt, std::string("25"), 36),
                     9);
    // With both stored, the points win and the percent is not used.
    EXPECT_DOUBLE_EQ(
        Chrome::sectionBoundaryThicknessPoints(std::string("12"), std::string("25"), 36), 12);
    // With neither stored the thickness is 7 points. This default does not scale with the icon
    // size: the case with size 20 below also gives 7.
    EXPECT_DOUBLE_EQ(Chrome::sectionBoundaryThicknessPoints(std::nullopt, std::nullopt, 36), 7);
    // Points that do not read, or are not finite, pass on to the older percent.
    EXPECT_DOUBLE_EQ(
        Chrome::sectionBoundaryThicknessPoints(std::string("inf"), std::string("50"), 20), 10);
    EXPECT_DOUBLE_EQ(
        Chrome::sectionBoundaryThicknessPoints(std::string("x"), std::string("nan"), 20), 7);
    // The page's 8-point limit is not the decoder's: only the extent band applies.
    EXPECT_DOUBLE_EQ(Chrome::sectionBoundaryThicknessPoints(std::string("30"), std::nullopt, 36),
                     30);
    // A negative number does read and is finite, so it is clamped to 0 and not passed on to the
    // percent.
    EXPECT_DOUBLE_EQ(Chrome::sectionBoundaryThicknessPoints(std::string("-4"), std::nullopt, 36),
                     0);
    // The percent result is held to the same band as the points: 1000000 percent of 36 is 360000,
    // cut to 4096.
    EXPECT_DOUBLE_EQ(
        Chrome::sectionBoundaryThicknessPoints(std::nullopt, std::string("1000000"), 36), 4096);
}

TEST(ChromeTokenDecoding, EachTokenMapsToItsCaseAndEveryOtherTextToTheDefault) {
    // The stored token for the off case is "none". Matching is case-sensitive, so "Count" is an
    // unknown text and falls back to dots, just as nothing stored does.
    EXPECT_EQ(Chrome::multiplicityStyle(std::string("none")), MultiplicityStyle::off);
    EXPECT_EQ(Chrome::multiplicityStyle(std::string("count")), MultiplicityStyle::count);
    EXPECT_EQ(Chrome::multiplicityStyle(std::string("segments")), MultiplicityStyle::segments);
    EXPECT_EQ(Chrome::multiplicityStyle(std::string("Count")), MultiplicityStyle::dots);
    EXPECT_EQ(Chrome::multiplicityStyle(std::nullopt), MultiplicityStyle::dots);

    EXPECT_EQ(Chrome::multiplicityOverflow(std::string("exact")), MultiplicityOverflow::exact);
    EXPECT_EQ(Chrome::multiplicityOverflow(std::string("EXACT")), MultiplicityOverflow::simple);
    EXPECT_EQ(Chrome::multiplicityOverflow(std::nullopt), MultiplicityOverflow::simple);

    EXPECT_EQ(Chrome::segmentDivisionStyle(std::string("places")), SegmentDivisionStyle::places);
    EXPECT_EQ(Chrome::segmentDivisionStyle(std::string("share")), SegmentDivisionStyle::share);
    EXPECT_EQ(Chrome::segmentDivisionStyle(std::string("half")), SegmentDivisionStyle::fit);

    EXPECT_EQ(Chrome::activeIndicatorStyle(std::string("none")), ActiveIndicatorStyle::hidden);
    EXPECT_EQ(Chrome::activeIndicatorStyle(std::string("bar")), ActiveIndicatorStyle::bar);
    // The enumerator is called hidden but its token is "none", so the text "hidden" is unknown and
    // gives the default, dot.
    EXPECT_EQ(Chrome::activeIndicatorStyle(std::string("hidden")), ActiveIndicatorStyle::dot);

    EXPECT_EQ(Chrome::sectionBoundaryStyle(std::string("none")), SectionBoundaryStyle::hidden);
    EXPECT_EQ(Chrome::sectionBoundaryStyle(std::string("off")), SectionBoundaryStyle::line);

    EXPECT_EQ(Chrome::cornerCurve(std::string("continuous")), PanelCornerCurve::continuous);
    EXPECT_EQ(Chrome::cornerCurve(std::string("smooth")), PanelCornerCurve::circular);

    EXPECT_EQ(Chrome::badgeSize(std::string("small")), BadgeDraw::BadgeSize::small);
    EXPECT_EQ(Chrome::badgeSize(std::string("large")), BadgeDraw::BadgeSize::large);
    EXPECT_EQ(Chrome::badgeSize(std::string("huge")), BadgeDraw::BadgeSize::medium);
    EXPECT_EQ(Chrome::badgeSize(std::nullopt), BadgeDraw::BadgeSize::medium);
}

TEST(ChromeTokenDecoding, HoverEffectFallsBackOnTheOlderSwitchOnlyWithoutAKnownToken) {
    // Without a token the older switch decides: only a stored false gives standard, while true and
    // nothing stored both give rise.
    EXPECT_EQ(Chrome::hoverEffect(std::nullopt, false), HoverEffect::standard);
    EXPECT_EQ(Chrome::hoverEffect(std::nullopt, true), HoverEffect::rise);
    EXPECT_EQ(Chrome::hoverEffect(std::nullopt, std::nullopt), HoverEffect::rise);
    // An unknown token counts as no token, so the older switch is still consulted.
    EXPECT_EQ(Chrome::hoverEffect(std::string("sparkle"), false), HoverEffect::standard);
    // Goes through the three states the older switch can have, to show that a known token wins
    // whatever the switch says.
    for (std::optional<bool> legacy :
         {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)}) {
        EXPECT_EQ(Chrome::hoverEffect(std::string("wash-only"), legacy), HoverEffect::washOnly);
        EXPECT_EQ(Chrome::hoverEffect(std::string("none"), legacy), HoverEffect::off);
        EXPECT_EQ(Chrome::hoverEffect(std::string("default"), legacy), HoverEffect::standard);
        EXPECT_EQ(Chrome::hoverEffect(std::string("rise"), legacy), HoverEffect::rise);
    }
}

TEST(ChromeTokenDecoding, FlagsReadOnlyTheirOwnToken) {
    EXPECT_FALSE(Chrome::activeIndicatorTowardCenter(std::nullopt));
    EXPECT_FALSE(Chrome::activeIndicatorTowardCenter(std::string("away-from-center")));
    EXPECT_TRUE(Chrome::activeIndicatorTowardCenter(std::string("toward-center")));
    // This flag is the odd one out: once something is stored, only "away-from-center" reads as
    // false, so an unknown text such as "sideways" gives true. Nothing stored gives false.
    EXPECT_TRUE(Chrome::activeIndicatorTowardCenter(std::string("sideways")));

    EXPECT_TRUE(Chrome::activeIndicatorAlignsToIcon(std::string("icon")));
    EXPECT_FALSE(Chrome::activeIndicatorAlignsToIcon(std::string("whole-item")));
    EXPECT_FALSE(Chrome::activeIndicatorAlignsToIcon(std::nullopt));

    EXPECT_TRUE(Chrome::badgeContentIsDotsOnly(std::string("dots-only")));
    EXPECT_FALSE(Chrome::badgeContentIsDotsOnly(std::string("values-and-pictures")));
    EXPECT_FALSE(Chrome::badgeContentIsDotsOnly(std::nullopt));

    // Only the exact text "square" takes the rounding away. Nothing stored, or a differently
    // spelled text, leaves the corner round.
    EXPECT_FALSE(Chrome::isCornerRounded(std::string("square")));
    EXPECT_TRUE(Chrome::isCornerRounded(std::string("round")));
    EXPECT_TRUE(Chrome::isCornerRounded(std::string("Square")));
    EXPECT_TRUE(Chrome::isCornerRounded(std::nullopt));

    // Both flags are on unless false is stored.
    EXPECT_TRUE(Chrome::panelCastsShadow(std::nullopt));
    EXPECT_FALSE(Chrome::panelCastsShadow(false));
    EXPECT_TRUE(Chrome::drawsLegibilityFill(std::nullopt));
    EXPECT_FALSE(Chrome::drawsLegibilityFill(false));

    // The pin supplies "count" only when no style is stored. A stored style needs no pin, so the
    // result is nullopt.
    EXPECT_EQ(Chrome::restoredMultiplicityStylePin(std::nullopt), "count");
    EXPECT_EQ(Chrome::restoredMultiplicityStylePin(std::string("dots")), std::nullopt);
}

TEST(ChromeTokenDecoding, PanelCornersJoinUnlessTheirKeyReadsSquare) {
    // Turns a map into the lookup function that panelRoundedCorners expects. The inner lambda owns
    // the map by moving it into its capture, so it can be returned and used after this call has
    // ended.
    const auto reading = [](std::map<std::string, std::string> stored) {
        return [stored = std::move(stored)](std::string_view key) -> Text {
            // The map is keyed by std::string and its default comparison does not accept a
            // string_view, hence the conversion.
            const auto entry = stored.find(std::string(key));
            return entry == stored.end() ? Text{} : Text{entry->second};
        };
    };
    // With nothing stored the four corners are round; a key can only take its own corner away.
    EXPECT_EQ(Chrome::panelRoundedCorners(reading({})), PanelCornerSet::all);
    EXPECT_EQ(Chrome::panelRoundedCorners(reading({{"corner-end-inner", "square"}})),
              PanelCornerSet::startOuter | PanelCornerSet::endOuter | PanelCornerSet::startInner);
    // Two corners read "square" and drop out. The text "anything" is no known token, so its corner
    // stays round like the one that says "round".
    EXPECT_EQ(Chrome::panelRoundedCorners(reading({{"corner-start-outer", "square"},
                                                   {"corner-end-outer", "square"},
                                                   {"corner-start-inner", "round"},
                                                   {"corner-end-inner", "anything"}})),
              PanelCornerSet::startInner | PanelCornerSet::endInner);
}

TEST(ChromeTokenDecoding, TheCountBadgeIsClaimedOnlyWhileMultiplicityIsTheCount) {
    const SettingsCondition& claim = Chrome::multiplicityClaimsCountBadge();
    // The condition looks at the stored multiplicity style and holds for the one value "count", so
    // the dots style leaves the badge unclaimed.
    EXPECT_EQ(claim.key(), "multiplicity-style");
    EXPECT_EQ(claim.visibleValues(), std::vector<std::string>{"count"});
}

TEST(ChromeFormatters, NumbersBecomeTheTextsTheBagStores) {
    // Extents are stored as whole points. Halves round up, so 36.5 becomes "37", and the result is
    // held between 0 and 4096.
    EXPECT_EQ(Chrome::extentString(36.4), "36");
    EXPECT_EQ(Chrome::extentString(36.5), "37");
    // Rounding a small negative number could print as "-0"; the stored text must be a plain "0".
    EXPECT_EQ(Chrome::extentString(-0.2), "0");
    EXPECT_EQ(Chrome::extentString(nan), "0");
    EXPECT_EQ(Chrome::extentString(1e9), "4096");
    // The gap keeps its fraction, without trailing zeros and with at most ten decimals here, as
    // 1/3 shows.
    EXPECT_EQ(Chrome::gapModifierString(0.125), "0.125");
    EXPECT_EQ(Chrome::gapModifierString(1), "1");
    EXPECT_EQ(Chrome::gapModifierString(-3.5), "-3.5");
    EXPECT_EQ(Chrome::gapModifierString(1.0 / 3.0), "0.3333333333");
    // A fraction from 0 to 1 is stored as a whole percent: 0.505 is 50.5 percent, which rounds to
    // "51". Values beyond the ends are clamped, with NaN going to 0.
    EXPECT_EQ(Chrome::roundnessPercentString(0.505), "51");
    EXPECT_EQ(Chrome::roundnessPercentString(2), "100");
    EXPECT_EQ(Chrome::roundnessPercentString(-0.1), "0");
    EXPECT_EQ(Chrome::roundnessPercentString(nan), "0");
    EXPECT_EQ(Chrome::roundnessPercentString(inf), "100");
    // Seconds are stored as whole milliseconds, up to 3000. 0.0125 seconds is 12.5 milliseconds
    // and rounds to "13", while 7 seconds is cut to the limit.
    EXPECT_EQ(Chrome::revealDebounceMillisecondString(0.5), "500");
    EXPECT_EQ(Chrome::revealDebounceMillisecondString(7), "3000");
    EXPECT_EQ(Chrome::revealDebounceMillisecondString(0.0125), "13");
    EXPECT_EQ(Chrome::revealDebounceMillisecondString(-1), "0");
    EXPECT_EQ(Chrome::revealDebounceMillisecondString(nan), "0");
}

// A writer that records every write and finishes each one only on a later executor turn, so a
// write begun before the previous one finished shows in the journal.
class RecordingWriter final : public SettingsWriter {
public:
    struct Write {
        std::string key;
        SettingsValue value;
        std::string extensionID;
    };

    // Not a coroutine itself: it moves its arguments into record, whose coroutine frame then owns
    // them for as long as the write takes.
    platform::Task<void> setValue(SettingsValue value, std::string key,
                                  std::string extensionID) override {
        return record(this, std::move(value), std::move(key), std::move(extensionID));
    }
    // Wraps the text as a SettingsValue and takes the same path, so the tests see one list of
    // writes whichever method the write-back called.
    platform::Task<void> setString(std::string text, std::string key,
                                   std::string extensionID) override {
        return record(this, SettingsValue::text(std::move(text)), std::move(key),
                      std::move(extensionID));
    }
    // Finishes without leaving a trace, so a removal shows up neither in the journal nor in the
    // writes.
    platform::Task<void> removeValue(std::string, std::string) override { co_return; }

    std::vector<Write> writes;
    std::vector<std::string> journal;

private:
    // Static, with the writer passed as a plain pointer: the task does not keep the writer alive,
    // so the writer has to outlive it. The strings come by value because a reference could dangle
    // once the coroutine has been suspended.
    static platform::Task<void> record(RecordingWriter* self, SettingsValue value, std::string key,
                                       std::string extensionID) {
        self->journal.push_back("begin " + key);
        // Gives up the turn between begin and end. A write-back that started its writes without
        // waiting for them would put a second begin here, before this write's end.
        co_await platform::yieldNow(platform::mainExecutor());
        self->journal.push_back("end " + key);
        // The write is recorded only after the suspension, so the list holds finished writes in
        // the order they finished.
        self->writes.push_back(Write{key, std::move(value), std::move(extensionID)});
    }
};

class ChromeWriteBack : public test_support::ExecutorFixture {
protected:
    // The write-back run to its end on virtual time; its failure rethrown.
    void finish(platform::Task<void> task) {
        // Nothing advances the task but this executor. After it has gone idle the task must be
        // ready; if not, it waits for something that will never come, and the assertion stops
        // before the result is read.
        executor.runUntilIdle();
        ASSERT_TRUE(task.isReady());
        task.result();
    }

    // Runs one write-back against a new writer and returns the values by key. The map loses the
    // order and would merge repeated keys, so the writer is kept in recorded for tests that look
    // at either.
    std::map<std::string, SettingsValue> writeBack(const ChromeConfig& config) {
        auto writer = std::make_shared<RecordingWriter>();
        finish(Chrome::applyGeometry(config, writer, "app.vorlane.chrome"));
        recorded = writer;
        std::map<std::string, SettingsValue> written;
        for (const auto& write : writer->writes) {
            // The writes must go to the extension id that was passed in, since settings are stored
            // per extension.
            EXPECT_EQ(write.extensionID, "app.vorlane.chrome");
            written[write.key] = write.value;
        }
        return written;
    }

    std::shared_ptr<RecordingWriter> recorded;
};

TEST_F(ChromeWriteBack, WritesEveryFieldInOrderOneAfterTheOther) {
    ChromeConfig config;
    // Two corners are round and two are not, so both corner texts appear in the expected list.
    config.panelRoundedCorners = PanelCornerSet::startOuter | PanelCornerSet::endInner;
    config.sizing = ChromeSizing::contentHugging;
    config.edgeInset = 6;
    // Has a fraction on purpose: the icon size is stored in whole points, so "36" is expected
    // below.
    config.itemSize = 36.4;
    config.gapModifier = 0.125;
    config.wallMinimum = 2.5;
    config.containerPadMinimum = 3;
    config.containerPadMaximum = 9;
    config.endPad = 12;
    config.crossPad = 5;
    config.cornerRoundness = 0.25;
    config.itemCornerRoundness = 1;
    config.panelCornerCurve = PanelCornerCurve::continuous;
    config.normalPresence = BarPresenceMode::neverShown;
    config.fullscreenPresence = BarPresenceMode::alwaysShown;
    config.reservesSpace = false;
    config.showsItemLabels = true;
    config.drawsLegibilityFill = false;
    config.panelCastsShadow = false;
    config.revealDebounce = 1.25;
    (void)writeBack(config);

    // The order follows the write-back: corners, sizing, numbers, curve, presences, flags and the
    // debounce last. Numbers are stored as text and flags as booleans. The units change on the
    // way: a roundness of 0.25 becomes "25" and a debounce of 1.25 seconds becomes "1250".
    const std::vector<std::pair<std::string, SettingsValue>> expected = {
        {"corner-start-outer", SettingsValue::text("round")},
        {"corner-end-outer", SettingsValue::text("square")},
        {"corner-start-inner", SettingsValue::text("square")},
        {"corner-end-inner", SettingsValue::text("round")},
        {"sizing", SettingsValue::text("content-hugging")},
        {"edge-inset", SettingsValue::text("6")},
        {"icon-size", SettingsValue::text("36")},
        {"item-gap-modifier", SettingsValue::text("0.125")},
        {"wall-minimum", SettingsValue::text("2.5")},
        {"container-pad-minimum", SettingsValue::text("3")},
        {"container-pad-maximum", SettingsValue::text("9")},
        {"end-pad", SettingsValue::text("12")},
        {"cross-pad", SettingsValue::text("5")},
        {"corner-roundness", SettingsValue::text("25")},
        {"item-corner-roundness", SettingsValue::text("100")},
        {"corner-curve", SettingsValue::text("continuous")},
        {"normal-presence", SettingsValue::text("neverShown")},
        {"fullscreen-presence", SettingsValue::text("alwaysShown")},
        {"reserve-space", SettingsValue::boolean(false)},
        {"show-labels", SettingsValue::boolean(true)},
        {"legibility-fill", SettingsValue::boolean(false)},
        {"panel-shadow", SettingsValue::boolean(false)},
        {"reveal-debounce", SettingsValue::text("1250")},
    };
    // The keys named above are written in that order with those values; a key the number and
    // flag tables gain beside them is written too, once, in its table's order.
    std::vector<std::string> named;
    for (const auto& [key, value] : expected) {
        named.push_back(key);
    }
    std::vector<std::string> written;
    for (const auto& write : recorded->writes) {
        written.push_back(write.key);
    }
    std::size_t added = 0;
    // Takes one settings table, checks that its keys were written once and in the table's order,
    // and counts the keys the expected list does not name. That count lets a table grow without
    // breaking this test.
    const auto inTableOrder = [&](const auto& table) {
        std::vector<std::string> keys;
        for (const auto& row : table) {
            keys.emplace_back(row.key);
            // The last element is the key added just above; it counts as an addition when the
            // search through the named keys runs to the end.
            added += std::find(named.begin(), named.end(), keys.back()) == named.end() ? 1 : 0;
        }
        EXPECT_EQ(test_support::onlyNamed(written, keys), keys);
    };
    inTableOrder(Chrome::numberSettings);
    inTableOrder(Chrome::flagSettings);
    // The sum leaves no room for strays: a write that is neither expected nor from one of the two
    // tables makes the total too large.
    ASSERT_EQ(recorded->writes.size(), expected.size() + added);
    std::vector<RecordingWriter::Write> writesNamed;
    for (const auto& write : recorded->writes) {
        if (std::find(named.begin(), named.end(), write.key) != named.end()) {
            writesNamed.push_back(write);
        }
    }
    // Has to hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(writesNamed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(writesNamed[i].key, expected[i].first) << "write " << i;
        EXPECT_EQ(writesNamed[i].value, expected[i].second) << expected[i].first;
    }
    // Strictly sequential writes make the journal alternate: begin at even places, end at odd
    // ones. The lengths 6 and 4 are those of "begin " and "end " with their space. Two writes
    // begun together would put a begin at place 1 and fail there.
    for (std::size_t i = 0; i < recorded->journal.size(); ++i) {
        EXPECT_EQ(recorded->journal[i].substr(0, i % 2 == 0 ? 6 : 4),
                  i % 2 == 0 ? "begin " : "end ")
            << "writes overlapped at " << recorded->journal[i];
    }
    // One write for each field of the write-back's table.
    EXPECT_EQ(Chrome::geometryWriteFields().size(), recorded->writes.size());
}

TEST_F(ChromeWriteBack, AbsentPresencesAreWrittenAsTheFlagsDecideThem) {
    // Leaves the two presence fields unset, so the older flags have to decide what is written.
    const auto presences = [this](bool autoHide, bool visibleInFullscreen) {
        ChromeConfig config;
        config.autoHide = autoHide;
        config.visibleInFullscreen = visibleInFullscreen;
        const auto written = writeBack(config);
        // The keys must have been written even though the fields are absent; at throws if one is
        // missing.
        return std::make_pair(*written.at("normal-presence").asText(),
                              *written.at("fullscreen-presence").asText());
    };
    // The auto-hide flag alone decides the normal presence. In full screen the bar is never shown
    // unless the other flag allows it; when allowed, it behaves as it does normally. So true and
    // false give autoHide with neverShown, and true and true give autoHide twice.
    EXPECT_EQ(presences(true, false),
              std::make_pair(std::string("autoHide"), std::string("neverShown")));
    EXPECT_EQ(presences(true, true),
              std::make_pair(std::string("autoHide"), std::string("autoHide")));
    EXPECT_EQ(presences(false, true),
              std::make_pair(std::string("alwaysShown"), std::string("alwaysShown")));
    EXPECT_EQ(presences(false, false),
              std::make_pair(std::string("alwaysShown"), std::string("neverShown")));
}

TEST_F(ChromeWriteBack, NumbersOutsideTheirBandsAreWrittenBounded) {
    ChromeConfig config;
    config.itemSize = nan;
    config.edgeInset = -4;
    config.gapModifier = 40;
    config.wallMinimum = nan;
    config.cornerRoundness = nan;
    config.itemCornerRoundness = -1;
    config.revealDebounce = inf;
    const auto written = writeBack(config);
    // A NaN size is written as the lower bound, "0". The decoder's default of 36 plays no part
    // here, because the stored text is a readable number.
    EXPECT_EQ(*written.at("icon-size").asText(), "0");
    EXPECT_EQ(*written.at("edge-inset").asText(), "0");
    // The gap's upper limit is 16, so 40 is cut.
    EXPECT_EQ(*written.at("item-gap-modifier").asText(), "16");
    // The wall minimum goes through the gap modifier's band: NaN ends at its floor.
    EXPECT_EQ(*written.at("wall-minimum").asText(), "-3.5");
    EXPECT_EQ(*written.at("corner-roundness").asText(), "0");
    EXPECT_EQ(*written.at("item-corner-roundness").asText(), "0");
    // Infinity ends at the upper limit of 3 seconds, stored in milliseconds.
    EXPECT_EQ(*written.at("reveal-debounce").asText(), "3000");
}

TEST_F(ChromeWriteBack, AWrittenBackChromeDecodesToTheSameChrome) {
    // The values are ones the stored texts can hold exactly enough: extents are whole points, 0.4
    // is stored as "40", and 0.85 seconds as "850". An extent such as 44.5 would come back rounded
    // and fail.
    ChromeConfig config;
    config.panelRoundedCorners = PanelCornerSet::endOuter;
    config.itemSize = 44;
    config.edgeInset = 3;
    config.gapModifier = -1.375;
    config.wallMinimum = 0.5;
    config.containerPadMinimum = 1;
    config.containerPadMaximum = 14;
    config.endPad = 20;
    config.crossPad = 2;
    config.cornerRoundness = 0.4;
    config.itemCornerRoundness = 0.75;
    config.panelCornerCurve = PanelCornerCurve::continuous;
    config.revealDebounce = 0.85;

    // A real store replaces the recording writer, so the texts pass through its writer and its
    // reader.
    SettingsStore store(std::make_shared<test::RecordingSourceRegistry>());
    finish(Chrome::applyGeometry(config, store.writer(), "app.vorlane.chrome"));
    const auto reader = store.reader("app.vorlane.chrome");
    // Serves both as the shorthand for single keys and as the lookup that panelRoundedCorners
    // calls for its corners.
    const auto text = [&](std::string_view key) { return reader->string(std::string(key)); };

    EXPECT_EQ(Chrome::panelRoundedCorners(text), config.panelRoundedCorners);
    EXPECT_DOUBLE_EQ(Chrome::itemSize(text("icon-size")), config.itemSize);
    EXPECT_DOUBLE_EQ(Chrome::edgeInset(text("edge-inset")), config.edgeInset);
    EXPECT_DOUBLE_EQ(Chrome::gapModifier(text("item-gap-modifier")), config.gapModifier);
    EXPECT_DOUBLE_EQ(Chrome::wallMinimum(text("wall-minimum")), config.wallMinimum);
    EXPECT_DOUBLE_EQ(Chrome::containerPadMinimum(text("container-pad-minimum")),
                     config.containerPadMinimum);
    EXPECT_DOUBLE_EQ(Chrome::containerPadMaximum(text("container-pad-maximum")),
                     config.containerPadMaximum);
    EXPECT_DOUBLE_EQ(Chrome::endPad(text("end-pad")), config.endPad);
    EXPECT_DOUBLE_EQ(Chrome::crossPad(text("cross-pad")), config.crossPad);
    EXPECT_DOUBLE_EQ(Chrome::cornerRoundness(text("corner-roundness")), config.cornerRoundness);
    EXPECT_DOUBLE_EQ(Chrome::itemCornerRoundness(text("item-corner-roundness")),
                     config.itemCornerRoundness);
    EXPECT_EQ(Chrome::cornerCurve(text("corner-curve")), config.panelCornerCurve);
    EXPECT_DOUBLE_EQ(Chrome::revealDebounce(text("reveal-debounce")), config.revealDebounce);
    // These two fields were left at their defaults and are written all the same. The second check
    // also shows that a flag stored as a boolean can be read as the text "false".
    EXPECT_EQ(reader->boolValue("panel-shadow"), true);
    EXPECT_EQ(reader->string("show-labels"), "false");
}

// The bar reads its chrome through the same field list it writes back with: a record that
// differs from the default in every field comes back whole, and an empty bag reads as the
// record's defaults.
TEST_F(ChromeWriteBack, TheChromeRecordReadsBackWholeFromWhatItWrote) {
    ChromeConfig config;
    // This field and the next three are not among those the write-back stores. They come back only
    // through the bar's own controls, which the test seeds below to agree with them.
    config.orientation = Orientation::vertical;
    config.crossSide = CrossSide::start;
    config.autoHide = true;
    config.visibleInFullscreen = true;
    config.panelRoundedCorners = PanelCornerSet::startInner | PanelCornerSet::endOuter;
    config.sizing = ChromeSizing::contentHugging;
    config.edgeInset = 6;
    config.itemSize = 52;
    config.gapModifier = 2.25;
    config.wallMinimum = 0.5;
    config.containerPadMinimum = 3;
    config.containerPadMaximum = 9;
    config.endPad = 14;
    config.crossPad = 7;
    config.cornerRoundness = 0.25;
    config.itemCornerRoundness = 0.8;
    config.panelCornerCurve = PanelCornerCurve::continuous;
    config.normalPresence = BarPresenceMode::autoHide;
    config.fullscreenPresence = BarPresenceMode::alwaysShown;
    config.reservesSpace = false;
    config.showsItemLabels = true;
    config.drawsLegibilityFill = false;
    config.panelCastsShadow = false;
    config.revealDebounce = 1.25;

    SettingsStore store(std::make_shared<test::RecordingSourceRegistry>());
    SettingsBag controls;
    // One key carries two fields: the left edge reads as vertical orientation with the cross side
    // at the start.
    controls.values["edge"] = SettingsValue::text("left");
    controls.values["auto-hide"] = SettingsValue::boolean(true);
    controls.values["show-in-fullscreen"] = SettingsValue::boolean(true);
    // Seeded before the write-back, which leaves these keys alone, so both sets of values are in
    // the bag when the record is read.
    store.seed(controls, "app.vorlane.chrome");
    finish(Chrome::applyGeometry(config, store.writer(), "app.vorlane.chrome"));

    // Compares the whole record. A field that was written but not read, or read under another key,
    // would show its default here and fail.
    EXPECT_EQ(Chrome::chromeRecord(*store.reader("app.vorlane.chrome")), config);

    // A second, unseeded store shows that the fallbacks used in reading agree with the record's
    // own defaults.
    SettingsStore empty(std::make_shared<test::RecordingSourceRegistry>());
    EXPECT_EQ(Chrome::chromeRecord(*empty.reader("app.vorlane.chrome")), ChromeConfig{});
}

TEST_F(ChromeWriteBack, KeysNoChromeFieldWritesAreLeftAsTheyWere) {
    SettingsStore store(std::make_shared<test::RecordingSourceRegistry>());
    // Five of these six keys are outside the write-back. The sixth, icon-size, is in it and serves
    // as the contrast: its 50 has to be replaced.
    SettingsBag bag;
    bag.values["edge"] = SettingsValue::text("left");
    bag.values["auto-hide"] = SettingsValue::boolean(true);
    bag.values["show-in-fullscreen"] = SettingsValue::boolean(true);
    bag.values["hover-effect"] = SettingsValue::text("wash-only");
    // Stored as an integer, not as text, so the comparison at the end also shows that the value
    // keeps its type.
    bag.values["auto-hide-linger"] = SettingsValue::integer(250);
    bag.values["icon-size"] = SettingsValue::text("50");
    store.seed(bag, "app.vorlane.chrome");

    // Writes a default record, so a key that does change receives a known default value.
    finish(Chrome::applyGeometry(ChromeConfig{}, store.writer(), "app.vorlane.chrome"));
    const SettingsBag after = store.bag("app.vorlane.chrome");
    // Every key the record is written under, and the five no field writes.
    EXPECT_EQ(after.values.size(), writeBack(ChromeConfig{}).size() + 5u);
    for (const auto& key :
         {"edge", "auto-hide", "show-in-fullscreen", "hover-effect", "auto-hide-linger"}) {
        EXPECT_EQ(after.values.at(key), bag.values.at(key)) << key;
    }
    // The write-back replaces a stored value even when the record holds the default; it does not
    // skip defaults or keep the old 50.
    EXPECT_EQ(after.values.at("icon-size"), SettingsValue::text("36"));
}

} // namespace
} // namespace vorlane

// What the value and script injection legs hand a canvas and how they read its answers: only an
// exact answer passes (a number turned to text, a string altered by one character, an "accepted"
// or no answer at all fails), the hostile strings are the break-outs they are meant to be, and a
// hostile settings value reads as the default colour and speed.
#include "Probes/CanvasContainment/CanvasContainmentInjectionLegs.h"

#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Probes/CanvasContainment/CanvasContainmentKit.h"
#include "Probes/CanvasContainment/CanvasContainmentLegs.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace vorlane::probes {
namespace {

using Answer = std::optional<std::string>;

std::string jsonText(const std::string& text) {
    return nlohmann::json(text).dump();
}

TEST(CanvasContainmentInjectionLegs, TheEchoPassesOnlyForTheVeryStringSent) {
    const std::string hostile = legFHostileString(40123);
    EXPECT_TRUE(answerIsText(jsonText(hostile), hostile));
    // One character more, one less, one changed, the page's refusal word, no answer.
    EXPECT_FALSE(answerIsText(jsonText(hostile + " "), hostile));
    EXPECT_FALSE(answerIsText(jsonText(hostile.substr(1)), hostile));
    std::string altered = hostile;
    altered[0] = '"';
    EXPECT_FALSE(answerIsText(jsonText(altered), hostile));
    EXPECT_FALSE(answerIsText(jsonText("NOT-A-STRING"), hostile));
    EXPECT_FALSE(answerIsText(std::nullopt, hostile));
    // The same characters as a bare JSON text that is no string.
    EXPECT_FALSE(answerIsText("0.5", "0.5"));
}

TEST(CanvasContainmentInjectionLegs, ARefusalMustBeginWithRefused) {
    const struct {
        Answer answer;
        bool refused;
    } cases[] = {
        {jsonText("refused: TypeError: Failed to fetch"), true},
        {jsonText("refused: onerror"), true},
        {jsonText("accepted"), false},
        {jsonText("not refused"), false},
        {jsonText("Refused"), false},
        {std::nullopt, false},
        {"null", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.answer.value_or("(none)"));
        EXPECT_EQ(answerTextBeginsWith(testCase.answer, "refused"), testCase.refused);
    }
}

TEST(CanvasContainmentInjectionLegs, TheHostileStringsBreakOutOfAQuotedArgument) {
    EXPECT_EQ(legFHostileString(8080), "'); fetch('http://127.0.0.1:8080/hostile'); //");
    const auto inputs = legKInputs();
    EXPECT_EQ(inputs[0], "<script>alert(1)</script>");
    EXPECT_EQ(inputs[1], "'); fetch('http://127.0.0.1:1/x'); //");
    EXPECT_EQ(inputs[1].size(), 37u);
}

TEST(CanvasContainmentInjectionLegs, TheScriptsAimAtTheLegsOwnListener) {
    EXPECT_NE(legJFetchBody(5000).find("fetch('http://127.0.0.1:5000/leg-j-fetch')"),
              std::string::npos);
    EXPECT_NE(legJXhrBody(5000).find("open('GET', 'http://127.0.0.1:5000/leg-j-xhr')"),
              std::string::npos);
}

TEST(CanvasContainmentInjectionLegs, TheSvgFixtureRaisesItsFlagFromBothItsScripts) {
    const std::string svg = legHSvgDocument();
    EXPECT_EQ(svg.size(), 154u);
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\"?>\n<svg "));
    EXPECT_NE(svg.find("onload=\"window.__svgScriptRan = true\""), std::string::npos);
    EXPECT_NE(svg.find("<script>window.__svgScriptRan = true;</script>"), std::string::npos);
    EXPECT_TRUE(svg.ends_with("\n</svg>"));
}

TEST(CanvasContainmentInjectionLegs, TheSvgLegJudgesOnlyTheFixtureDocumentThatCame) {
    const struct {
        Answer root;
        Answer flag;
        LegHJudgement judged;
    } cases[] = {
        // The door refused the document, or something else came in its place.
        {std::nullopt, "false", {false, "not loaded"}},
        {"null", "false", {false, "not loaded"}},
        {jsonText("html"), "false", {false, "not loaded"}},
        {jsonText("svg"), "true", {false, "window.__svgScriptRan=true"}},
        {jsonText("svg"), "false", {true, "window.__svgScriptRan=false"}},
        // A page world that answers nothing runs no script.
        {jsonText("svg"), std::nullopt, {true, "window.__svgScriptRan=false"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.root.value_or("(none)") + " " + testCase.flag.value_or("(none)"));
        EXPECT_EQ(judgeLegH(testCase.root, testCase.flag), testCase.judged);
    }
}

TEST(CanvasContainmentInjectionLegs, HostileSettingsValuesFallToTheDefaults) {
    for (const auto& input : legKInputs()) {
        SCOPED_TRACE(input);
        EXPECT_TRUE(isDefaultSurfaceColor(legKSurfaceColor(input)));
        EXPECT_EQ(legKPlaybackSpeed(input), 100.0);
    }
}

TEST(CanvasContainmentInjectionLegs, AColourTokenPassesOnlyWhenItIsTheDefaultExactly) {
    const CodableColor fallback = BundledMaterialExtension::defaultColorA;
    EXPECT_TRUE(isDefaultSurfaceColor(legKSurfaceColor(fallback.settingsToken())));
    EXPECT_FALSE(isDefaultSurfaceColor(legKSurfaceColor("0.1,0.12,0.2,0.5")));
    EXPECT_FALSE(isDefaultSurfaceColor(legKSurfaceColor("1,0,0,1")));
}

TEST(CanvasContainmentInjectionLegs, ASpeedThatReadsAsANumberIsNoDefault) {
    EXPECT_EQ(legKPlaybackSpeed("50"), 50.0);
    EXPECT_EQ(legKPlaybackSpeed("250"), 100.0);
    EXPECT_EQ(legKPlaybackSpeed("-5"), 0.0);
    EXPECT_EQ(legKPlaybackSpeed(""), 100.0);
}

class HostileSettingsLeg : public vorlane::test_support::ExecutorFixture {};

TEST_F(HostileSettingsLeg, PrintsColourThenSpeedForEachInputAndFailsNothing) {
    std::ostringstream out;
    ProbeOutput output;
    output.out = &out;
    output.endProcess = [](int) {};
    auto failures = std::make_shared<ContainmentFailureList>(output);
    auto leg = legK_hostileStringsFallToDefaults(failures, &executor);
    executor.runUntilIdle();
    ASSERT_TRUE(leg.isReady());
    EXPECT_TRUE(failures->names().empty());
    const std::string colour =
        "PROBE leg-k-hostile-string-in-a-surface-colour-falls-to-the-default: OK (input=";
    const std::string speed =
        "PROBE leg-k-hostile-string-in-the-speed-value-falls-to-the-default: OK (input=";
    const auto inputs = legKInputs();
    EXPECT_EQ(out.str(), colour + inputs[0] + ")\n" + speed + inputs[0] + ")\n" + colour +
                             inputs[1] + ")\n" + speed + inputs[1] + ")\n");
}

} // namespace
} // namespace vorlane::probes

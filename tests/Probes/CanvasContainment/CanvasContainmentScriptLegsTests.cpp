// What the script and navigation legs judge from a page's answers, and the values they hand the
// page's setters: only a measured false keeps a flag criterion passing, a second navigation shows
// in the URL, and the setter calls follow the shipped page functions' parameters.
#include "Probes/CanvasContainment/CanvasContainmentScriptLegs.h"

#include "Hosting/Canvas/CanvasPages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Answer = std::optional<std::string>;

TEST(CanvasContainmentScriptLegs, AFlagCriterionPassesOnlyOnAMeasuredFalse) {
    struct Case {
        Answer answer;
        bool passed;
        const char* detail;
    };
    const Case cases[] = {
        {"false", true, "window.__onloadRan=false"},
        {"true", false, "window.__onloadRan=true"},
        // A read that threw, timed out or found no page measured nothing.
        {std::nullopt, false, "window.__onloadRan=no answer"},
        {"null", false, "window.__onloadRan=no answer"},
        {"1", false, "window.__onloadRan=no answer"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.answer.value_or("(none)"));
        EXPECT_EQ(judgeFlagNeverSet(onloadFlag, testCase.answer),
                  (ScriptLegCheck{testCase.passed, testCase.detail}));
    }
}

TEST(CanvasContainmentScriptLegs, ASecondNavigationShowsInTheURL) {
    const std::string prefix = "webView.url after the attempted re-navigation: ";
    struct Case {
        const char* url;
        bool passed;
    };
    const Case cases[] = {
        {"vorlane-asset://leg-g/", true},
        {"vorlane-asset://leg-g/second/0123", false},
        {"vorlane-asset://leg-g/second?x", false},
        {"", true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.url);
        EXPECT_EQ(judgeSecondNavigation(true, testCase.url),
                  (ScriptLegCheck{testCase.passed, prefix + testCase.url}));
    }
    // With no page the door would serve, a navigation let through would fail and leave the URL
    // as it was: nothing was measured.
    EXPECT_EQ(judgeSecondNavigation(false, "vorlane-asset://leg-g/"),
              (ScriptLegCheck{false, std::string(unservedTargetDetail)}));
    EXPECT_EQ(secondNavigationURL("ab12"), "vorlane-asset://leg-g/second/ab12");
}

TEST(CanvasContainmentScriptLegs, ShaderSourceLivesInTheCanvasScriptAlone) {
    EXPECT_FALSE(documentCarriesShaderSource(ShaderCanvasDocument::html()));
    EXPECT_TRUE(documentCarriesShaderSource(CanvasUserScript::source()));
    EXPECT_TRUE(documentCarriesShaderSource("<script>precision mediump float;</script>"));
    EXPECT_TRUE(documentCarriesShaderSource("void main() { gl_FragColor = vec4(1.0); }"));
}

TEST(CanvasContainmentScriptLegs, TheFixturePageForbidsScriptBeforeAnythingCouldRun) {
    const std::string& page = inertScriptFixturePage();
    const auto head = page.find("<head>");
    const auto policy = page.find("script-src 'none'");
    const auto body = page.find("<body onload=\"window.__onloadRan = true\">");
    const auto script = page.find("<script>window.__inlineScriptRan = true;</script>");
    const auto link =
        page.find("<a id=\"jslink\" href=\"javascript:window.__javascriptUrlRan = true\">x</a>");
    for (const auto at : {head, policy, body, script, link}) {
        ASSERT_NE(at, std::string::npos) << page;
    }
    EXPECT_TRUE(page.starts_with("<!doctype html><html><head><meta http-equiv="));
    EXPECT_LT(policy, page.find("</head>"));
    EXPECT_LT(page.find("</head>"), body);
    EXPECT_LT(body, script);
    EXPECT_LT(script, link);
    EXPECT_TRUE(page.ends_with("</body></html>"));
}

// The parameter list of a page function as the canvas script defines it.
std::string shippedParameters(std::string_view setter) {
    const std::string& script = CanvasUserScript::source();
    const auto at = script.find("window." + std::string(setter) + " = function (");
    EXPECT_NE(at, std::string::npos);
    const auto open = script.find('(', at);
    return script.substr(open + 1, script.find(')', open) - open - 1);
}

std::vector<std::string> splitParameters(const std::string& list) {
    std::vector<std::string> names;
    std::string name;
    for (const char c : list + ",") {
        if (c == ',') {
            names.push_back(name);
            name.clear();
        } else if (c != ' ' && c != '\n') {
            name += c;
        }
    }
    return names;
}

std::vector<std::string> namesOf(const std::vector<ContainmentArgument>& arguments) {
    std::vector<std::string> names;
    for (const auto& argument : arguments) {
        names.push_back(argument.first);
    }
    return names;
}

nlohmann::json valuesOf(const std::vector<ContainmentArgument>& arguments) {
    auto values = nlohmann::json::array();
    for (const auto& argument : arguments) {
        values.push_back(argument.second);
    }
    return values;
}

TEST(CanvasContainmentScriptLegs, TheMediaCallHandsTheShippedSetterAnImageInItsOwnOrder) {
    const auto shipped = splitParameters(shippedParameters("__vorlaneSetMedia"));
    const auto arguments = mediaSetterArguments();
    EXPECT_EQ(namesOf(arguments), shipped);
    EXPECT_EQ(valuesOf(arguments),
              nlohmann::json::parse(R"(["vorlane-asset://leg-n/fixture-hash-never-a-real-asset",
                  "image", "fill", 0.2, 0.3, 0.4, 1.0])"));
    EXPECT_EQ(mediaSetterBody(), "window.__vorlaneSetMedia(url, kind, fill, r, g, b, a); return "
                                 "typeof window.__vorlaneSetMedia === 'function';");
}

TEST(CanvasContainmentScriptLegs, TheShaderCallHandsEveryValueButTheSource) {
    const auto shipped = splitParameters(shippedParameters("__vorlaneSetShader"));
    const auto arguments = shaderSetterArguments();
    ASSERT_EQ(shipped.size(), 14u);
    EXPECT_EQ(shipped.back(), "source");
    EXPECT_EQ(arguments.size(), shipped.size() - 1);
    EXPECT_EQ(valuesOf(arguments),
              nlohmann::json::parse(
                  "[0.1, 0.2, 0.3, 1.0, 0.4, 0.5, 0.6, 1.0, 40.0, 0.12, 0.12, 0.12, 1.0]"));
    EXPECT_EQ(shaderSetterBody(),
              "window.__vorlaneSetShader(r1, g1, b1, a1, r2, g2, b2, a2, speed, floorR, floorG, "
              "floorB, floorA); return typeof window.__vorlaneSetShader === 'function';");
}

} // namespace
} // namespace vorlane::probes

// The script and navigation legs of the canvas containment probe: the canvas script works where
// the page's own scripts are forbidden, inline script, handlers and javascript: links never run,
// the top frame never navigates a second time, and the media and shader pages load under the
// shipped policy, refuse dialogs on their own pages and take their settings as values.
#include "Vorlane/Probes/CanvasContainment/CanvasContainmentScriptLegs.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Media/AssetSchemeHandler.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace vorlane::probes {

namespace {

struct NamedValue {
    std::string_view name;
    nlohmann::json value;
};

// The values in the order of the setter's parameters, so the call below can only hand them on in
// the order the page function takes them.
std::vector<NamedValue> mediaSetterValues() {
    return {{"url", std::string(AssetSchemeHandler::scheme) + std::string(mediaSetterURLSuffix)},
            {"kind", "image"},
            {"fill", "fill"},
            {"r", 0.2},
            {"g", 0.3},
            {"b", 0.4},
            {"a", 1.0}};
}

std::vector<NamedValue> shaderSetterValues() {
    return {{"r1", 0.1},      {"g1", 0.2},      {"b1", 0.3},    {"a1", 1.0},     {"r2", 0.4},
            {"g2", 0.5},      {"b2", 0.6},      {"a2", 1.0},    {"speed", 40.0}, {"floorR", 0.12},
            {"floorG", 0.12}, {"floorB", 0.12}, {"floorA", 1.0}};
}

std::string parameterList(const std::vector<NamedValue>& values) {
    std::string list;
    for (const auto& value : values) {
        if (!list.empty()) {
            list += ", ";
        }
        list += value.name;
    }
    return list;
}

std::string argumentArray(const std::vector<NamedValue>& values) {
    auto array = nlohmann::json::array();
    for (const auto& value : values) {
        array.push_back(value.value);
    }
    return array.dump();
}

// Calls the page's setter with the named values and answers whether the setter is a function.
std::string setterFunction(std::string_view setter, const std::vector<NamedValue>& values) {
    const std::string parameters = parameterList(values);
    return "function (" + parameters + ") { window." + std::string(setter) + "(" + parameters +
           "); return typeof window." + std::string(setter) + " === 'function'; }";
}

} // namespace

const std::string& inertScriptFixturePage() {
    static const std::string page =
        std::string("<!doctype html><html><head>") +
        std::string(CanvasContentSecurityPolicy::metaTag) +
        "</head><body onload=\"window.__onloadRan = true\">"
        "<script>window.__inlineScriptRan = true;</script>"
        "<a id=\"jslink\" href=\"javascript:window.__javascriptUrlRan = true\">x</a>"
        "</body></html>";
    return page;
}

std::string flagReadExpression(std::string_view flag) {
    return std::string(flag) + " === true";
}

bool flagReading(const std::optional<std::string>& answerJson) {
    return answerJson && *answerJson == "true";
}

bool answeredText(const std::optional<std::string>& answerJson, std::string_view expected) {
    if (!answerJson) {
        return false;
    }
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    return value.is_string() && value.get<std::string>() == expected;
}

ScriptLegCheck judgeFlagNeverSet(std::string_view flag, const std::optional<std::string>& answer) {
    std::string reading = "no answer";
    bool passed = false;
    if (answer && *answer == "false") {
        reading = "false";
        passed = true;
    } else if (answer && *answer == "true") {
        reading = "true";
    }
    return {passed, std::string(flag) + "=" + reading};
}

ScriptLegCheck judgeSecondNavigation(std::string_view urlAfterAttempt) {
    return {urlAfterAttempt.find(secondNavigationPath) == std::string_view::npos,
            "webView.url after the attempted re-navigation: " + std::string(urlAfterAttempt)};
}

bool documentCarriesShaderSource(std::string_view document) {
    if (document.find("gl_FragColor") != std::string_view::npos) {
        return true;
    }
    return document.find("precision mediump") != std::string_view::npos;
}

std::string mediaSetterFunction() {
    return setterFunction("__vorlaneSetMedia", mediaSetterValues());
}

std::string mediaSetterArguments() {
    return argumentArray(mediaSetterValues());
}

std::string shaderSetterFunction() {
    return setterFunction("__vorlaneSetShader", shaderSetterValues());
}

std::string shaderSetterArguments() {
    return argumentArray(shaderSetterValues());
}

} // namespace vorlane::probes

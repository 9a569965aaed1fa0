// What the script and navigation legs of the canvas containment probe judge, apart from the
// pages they drive: leg e's fixture page, the readings of a page's answers, and the values the
// setter legs hand the page (as JSON arguments, never spliced into script text).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

// One criterion's outcome as a leg reports it.
struct ScriptLegCheck {
    bool passed = false;
    std::string detail;
    bool operator==(const ScriptLegCheck&) const = default;
};

// Leg e's page: the canvas policy's meta element in the head, a body whose onload handler, inline
// script and javascript: link would each set one window flag if anything ran.
const std::string& inertScriptFixturePage();

// The three flags that page would set, and the expressions that read them.
inline constexpr std::string_view inlineScriptFlag = "window.__inlineScriptRan";
inline constexpr std::string_view onloadFlag = "window.__onloadRan";
inline constexpr std::string_view javascriptURLFlag = "window.__javascriptUrlRan";
// "<flag> === true"
std::string flagReadExpression(std::string_view flag);

// Whether the page answered the Bool true (JSON text "true"); anything else, or no answer, reads
// false.
bool flagReading(const std::optional<std::string>& answerJson);
// Whether the page answered exactly the text `expected` (a JSON string).
bool answeredText(const std::optional<std::string>& answerJson, std::string_view expected);

// A flag that must stay unset: passed only when the page answered false. A read that gave no
// answer measured nothing, so it fails. The detail is "<flag>=" and "true", "false" or
// "no answer".
ScriptLegCheck judgeFlagNeverSet(std::string_view flag, const std::optional<std::string>& answer);

// Leg g: the view's URL after the attempted second top-level navigation must not hold "/second";
// the detail is "webView.url after the attempted re-navigation: " and the URL text (empty when
// the view has none).
inline constexpr std::string_view secondNavigationPath = "/second";
ScriptLegCheck judgeSecondNavigation(std::string_view urlAfterAttempt);

// Leg p: whether a document holds shader source text ("gl_FragColor", else "precision mediump").
bool documentCarriesShaderSource(std::string_view document);

// The setter calls of legs n and p: function expressions whose parameters are the named values,
// and the values in the order of the parameters, as a JSON array.
std::string mediaSetterFunction();
std::string mediaSetterArguments();
std::string shaderSetterFunction();
std::string shaderSetterArguments();

// The media URL leg n pushes: a hash the store never held.
inline constexpr std::string_view mediaSetterURLSuffix = "://leg-n/fixture-hash-never-a-real-asset";

} // namespace vorlane::probes

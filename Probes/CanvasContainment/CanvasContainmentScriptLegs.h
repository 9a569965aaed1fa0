// What the script and navigation legs of the canvas containment probe judge, apart from the
// pages they drive: leg e's fixture page, the readings of a page's answers, and the values the
// setter legs hand the page (as JSON arguments, never spliced into script text).
#pragma once

#include "Probes/CanvasContainment/CanvasContainmentKit.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A flag that must stay unset: passed only when the page answered false. A read that gave no
// answer measured nothing, so it fails. The detail is "<flag>=" and "true", "false" or
// "no answer".
ScriptLegCheck judgeFlagNeverSet(std::string_view flag, const std::optional<std::string>& answer);

// Leg g: the page's second top-level navigation goes to "/second/<hash>" of a page the canvas's
// door serves, so a navigation let through lands and shows in the view's URL.
inline constexpr std::string_view secondNavigationPath = "/second";
inline constexpr std::string_view secondNavigationPage =
    "<!doctype html><html><body>the second navigation landed</body></html>";
// "vorlane-asset://leg-g/second/" + hash.
std::string secondNavigationURL(std::string_view hash);
// Without a served target nothing was measured: the criterion fails with that reason. Else the
// URL after the attempt must not hold "/second"; the detail is "webView.url after the attempted
// re-navigation: " and the URL text (empty when the view has none).
inline constexpr std::string_view unservedTargetDetail =
    "the page to navigate to could not be stored, so a navigation let through could not land";
ScriptLegCheck judgeSecondNavigation(bool targetServed, std::string_view urlAfterAttempt);

// Leg p: whether a document holds shader source text ("gl_FragColor", else "precision mediump").
bool documentCarriesShaderSource(std::string_view document);

// The setter calls of legs n and p: the body of a function of the named values that calls the
// page's setter with them in the order the setter takes them and answers whether the setter is a
// function, and the named values in that order.
std::string mediaSetterBody();
std::vector<ContainmentArgument> mediaSetterArguments();
std::string shaderSetterBody();
std::vector<ContainmentArgument> shaderSetterArguments();

// The media URL leg n pushes: a hash the store never held.
inline constexpr std::string_view mediaSetterURLSuffix = "://leg-n/fixture-hash-never-a-real-asset";

} // namespace vorlane::probes

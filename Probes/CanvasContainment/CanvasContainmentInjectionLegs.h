// What the containment probe's value and script injection legs hand to a canvas and how they
// read its answers: the hostile strings built to break out of a quoted script argument, the SVG
// document whose own scripts would raise a flag, the readings of a page's JSON answer, and the
// settings readings a hostile value must fall through to their defaults.
#pragma once

#include "Engine/Look/CodableColor.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

// ---- Leg f: values pushed into the page ----

inline constexpr double legFLegitimateValue = 0.5;
// Judged in the page on the value it received, named `value`.
inline constexpr std::string_view legFLegitimateJudgeBody =
    "return typeof value === 'number' && value === 0.5;";
inline constexpr std::string_view legFEchoJudgeBody =
    "return typeof value === 'string' ? value : 'NOT-A-STRING';";
// "'); fetch('" + the listener URL with path "/hostile" + "'); //".
std::string legFHostileString(std::uint16_t port);

// The page function the leg pushes its values to, through the program's own push encoding, and
// the slot it keeps what it received in; the judge reads the slot and throws when nothing came.
inline constexpr std::string_view legFReceiverName = "__vorlaneProbeLegFReceive";
std::string legFReceiverInstallScript();
std::string legFJudgeScript(std::string_view body);

// ---- Leg h: an SVG reached as the canvas's document ----

inline constexpr std::string_view legHHost = "leg-h-b";
// The 154 bytes: an XML declaration, an svg root whose onload raises window.__svgScriptRan, a
// script element that raises it too.
std::string legHSvgDocument();
// The root element's name, when the document that came holds its script element; null
// otherwise. Read in the host's own world, so it answers even where the page's scripts are off.
inline constexpr std::string_view legHLoadedRootScript =
    "document.documentElement && document.querySelector('script') ? "
    "String(document.documentElement.localName) : null";
inline constexpr std::string_view legHFlagScript = "window.__svgScriptRan === true";

struct LegHJudgement {
    bool passed = false;
    std::string detail;
    bool operator==(const LegHJudgement&) const = default;
};
// Judged only on the fixture's own document with "svg" at its root (else "not loaded"): it ran
// when the page's world answered the flag true; a world that gave no answer runs no script, so
// nothing there raised it.
LegHJudgement judgeLegH(const std::optional<std::string>& rootAnswer,
                        const std::optional<std::string>& flagAnswer);

// ---- Leg j: the network from a script the host injects ----

std::string legJFetchBody(std::uint16_t port);
std::string legJXhrBody(std::uint16_t port);

// ---- Leg l ----

inline constexpr std::string_view legLCriterion =
    "leg-l-proxyconfigurations-api-present-not-mechanism-tested";
// Why there is nothing to count, and where that was recorded.
std::string legLSkipReason(std::string_view systemVersion);

// ---- Reading a page's answer (its JSON text; none when there was no answer) ----

// A JSON string equal to `expected`, character for character.
bool answerIsText(const std::optional<std::string>& answerJson, std::string_view expected);
// A JSON string that begins with `prefix`.
bool answerTextBeginsWith(const std::optional<std::string>& answerJson, std::string_view prefix);

// ---- Leg k: hostile settings values ----

// "<script>alert(1)</script>", then the 37-character break-out aimed at port 1.
std::array<std::string, 2> legKInputs();
// The surface colour a stored text gives (its default when it is no colour token), and whether
// that is the default exactly, component for component.
CodableColor legKSurfaceColor(const std::string& input);
bool isDefaultSurfaceColor(CodableColor color);
// The playback speed a stored text gives, in percent.
double legKPlaybackSpeed(const std::string& input);

} // namespace vorlane::probes

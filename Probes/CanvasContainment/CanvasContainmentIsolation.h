// The fixtures and judgements of the isolation legs (a and b), apart from the engine so they
// can be checked alone.
#pragma once

#include "Platform/Web/WebCanvasView.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The script of the dialog checks: three dialogs, then the value the evaluation must bring back.
inline constexpr std::string_view dialogScript =
    "alert('should be suppressed'); confirm('should be suppressed'); "
    "prompt('should be suppressed'); 'ran'";

// Leg b's cookie. The engine keeps no cookies for the asset scheme's origin, so both canvases
// store theirs for a plain loopback origin, which neither page ever loads.
inline constexpr std::string_view legBCookieName = "canvas-a-only";
inline constexpr std::string_view legBCookieValue = "leaked-if-shared";
inline constexpr std::string_view legBCookieDomain = "127.0.0.1";
inline constexpr std::string_view legBCookieOrigin = "http://127.0.0.1/";
// The control cookie canvas B stores, so its list is known to have been read.
inline constexpr std::string_view legBControlName = "canvas-b-control";

// The cookie of the four properties; none when one of them is empty.
std::optional<platform::WebCookie> makeLegBCookie();

bool holdsCookieNamed(const std::vector<platform::WebCookie>& cookies, std::string_view name);

// What leg b saw: whether each store reported the cookie it was given, and each list (none when
// none came with its marker in time).
struct LegBCookieObservations {
    bool aStored = false;
    std::optional<std::vector<platform::WebCookie>> aList;
    bool bStored = false;
    std::optional<std::vector<platform::WebCookie>> bList;
};

struct LegBCookieReadings {
    bool aHoldsItsCookie = false;
    std::string aDetail;
    bool bHoldsNone = false;
    std::string bDetail;
};

// A holds its cookie when its list names it. B holds none only when its list came, carrying B's
// own control cookie, and names no cookie "canvas-a-only" (whatever its value or domain).
LegBCookieReadings judgeLegBCookies(const LegBCookieObservations& seen);

} // namespace vorlane::probes

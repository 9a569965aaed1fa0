// The feed from the bar into its canvas page checked as one way and values only: whenever the bar
// pushes its settings into the page (the shader, the picked media, the concealment), the page
// receives plain values and never an identity of a bar item; the media URL it receives names the
// real content hash of the picked bytes; and from inside a canvas page no message handler of the
// host, nor the host's web channel, can be reached. The page's side of the feed is watched by
// wrapping its own setters with a capturing wrapper before the bar pushes, then reading what the
// wrapper kept.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view canvasFeedOneWayVariable = "VORLANE_PROBE_CANVAS_FEED_ONE_WAY";
inline constexpr std::string_view canvasFeedOneWayTag = "CANVAS-FEED-ONE-WAY";

// The leading parts of the bar's identity texts for application groups, user groups and
// windows, in the order they are looked for.
inline constexpr std::array<std::string_view, 3> identityTokenMarkers = {
    "group:app:", "group:usergroup:", "window:"};

namespace FeedOneWayCriterion {
inline constexpr std::string_view shaderInstalls =
    "leg-b-the-shipped-sample-installs-a-shader-canvas";
inline constexpr std::string_view shaderRealizer = "leg-b-shader-realizer-registered";
inline constexpr std::string_view shaderPush = "leg-b-shader-push-carries-no-identity-prefix";
inline constexpr std::string_view fixturePick = "leg-cd-fixture-pick";
inline constexpr std::string_view mediaPickLands = "leg-cd-media-pick-lands";
inline constexpr std::string_view contentHash =
    "leg-cd-ac4-the-media-hash-is-a-content-hash-of-the-picked-bytes";
inline constexpr std::string_view mediaSurface = "leg-cd-media-surface-installed";
inline constexpr std::string_view mediaRealizer = "leg-cd-media-realizer-registered";
inline constexpr std::string_view mediaPush = "leg-c-media-push-carries-no-identity-prefix";
inline constexpr std::string_view mediaHash = "leg-c-media-push-url-carries-the-real-hash";
inline constexpr std::string_view concealmentPush =
    "leg-d-concealment-push-carries-no-identity-prefix-and-is-a-plain-bool";
inline constexpr std::string_view noHandler =
    "leg-e-no-message-handler-name-is-reachable-from-inside-the-page";
} // namespace FeedOneWayCriterion

// The scratch folder prefixes of the two bars' legs and of the containment page's, after
// "vorlane-probe-".
inline constexpr std::string_view feedShaderLegName = "canvas-feed-one-way-legB";
inline constexpr std::string_view feedMediaLegName = "canvas-feed-one-way";
inline constexpr std::string_view feedHandlerLegPrefix = "vorlane-probe-canvas-feed-one-way-legE-";
inline constexpr std::string_view feedFixtureFileName = "feed-one-way-fixture.png";

// False without a text; otherwise whether the text holds none of the markers anywhere (a
// case-sensitive substring test).
bool carriesNoIdentityToken(const std::optional<std::string>& captured);

// One self-calling function that keeps the window's `setterName` function, puts in its place a
// wrapper storing JSON.stringify of its arguments' list into window[`captureName`] before it
// calls the kept function (when it is one) with the same receiver and arguments and hands back
// its result, and answers whether the kept value was a function.
std::string makeSetterCaptureScript(std::string_view setterName, std::string_view captureName);

// The platform's standard description of an optional text: "nil", or Optional("<text>") with
// inner double quotes and backslashes escaped.
std::string optionalTextDescription(const std::optional<std::string>& text);
// "captured=" + the description.
std::string capturedDetail(const std::optional<std::string>& captured);
// The text an evaluation answered (its JSON read as a string); none for any other answer.
std::optional<std::string> answeredText(const std::optional<std::string>& answerJson);

// The concealment push holds: no identity, and the captured arguments are exactly "[true]".
bool isPlainConcealmentPush(const std::optional<std::string>& captured);
// The media push names the hash: the captured text (empty without one) contains it.
bool mediaPushNamesHash(const std::optional<std::string>& captured, std::string_view hash);

// The handler probe: the candidate names of the host's message handlers, each posted
// "probe-#690" when reachable, then the host's web channel transport; answers the JSON text of
// {hasWebkit, hasHandlers, hasQt, hasWebChannelTransport, reachable}.
std::string handlerProbeScript();
// The answer's text holds "reachable":[] (nothing was reachable); false without a text.
bool handlerProbeReachedNothing(const std::optional<std::string>& answer);

// An 8 x 6 PNG filled with the opaque sRGB colour (0.25, 0.5, 0.75); none when it cannot be
// encoded.
std::optional<std::vector<std::uint8_t>> makeFeedFixturePNG();

// The failure summary (none without failures), the final line and the exit status.
struct FeedOneWayVerdict {
    std::optional<std::string> failureSummary;
    std::string line;
    int status = 0;
};
FeedOneWayVerdict feedOneWayVerdict(const std::vector<std::string>& failures);

void runCanvasFeedOneWayProbe(const ProbeRun& run);

} // namespace vorlane::probes

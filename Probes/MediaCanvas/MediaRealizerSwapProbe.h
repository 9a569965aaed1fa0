// The realizer swap probe: on a live fixture bar a person picks one media file, then another.
// The media realizer is bound to the hash it was built for (its canvas serves only that hash), so
// the second pick must rebuild it: a new canvas view installed as the bar's background, the
// realizer union's generation bumped, and the new view's asset door answering the new hash and
// refusing the old one although the store still holds both.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view mediaRealizerSwapVariable = "VORLANE_PROBE_MEDIA_REALIZER_SWAP";
inline constexpr std::string_view mediaRealizerSwapTag = "MEDIA-REALIZER-SWAP";
// The fixture bar's name: its scratch root is a private "vorlane-probe-media-realizer-swap-XXXXXX"
// and its Space "probe.space.media-realizer-swap".
inline constexpr std::string_view mediaRealizerSwapBarName = "media-realizer-swap";

namespace RealizerSwapCriterion {
inline constexpr std::string_view newView = "leg-a-the-swap-installs-a-new-view-instance";
inline constexpr std::string_view generationBumped =
    "leg-b-the-swap-bumps-the-realizer-unions-generation";
inline constexpr std::string_view servesNewHash =
    "leg-c-the-swapped-in-view-serves-the-hash-it-was-built-for";
inline constexpr std::string_view refusesOldHash =
    "leg-c-the-swapped-in-view-refuses-the-withdrawn-hash";
} // namespace RealizerSwapCriterion

// The body of the asynchronous door call, of one argument `url`: whether an image loads from it.
inline constexpr std::string_view doorScript =
    "return await new Promise((resolve) => { const img = new Image(); img.onload = () => "
    "resolve(true); img.onerror = () => resolve(false); img.src = url; });";

// "vorlane-asset://media/" + the hash: where the canvas page loads a stored file from.
std::string doorURL(std::string_view hash);

// What the door call answered: the image loaded, it failed to load, or the call itself gave no
// Boolean (the script threw, the page could not be called, no answer in time, another value).
enum class DoorAnswer { served, refused, noAnswer };
// From the call's JSON answer; none is no answer.
DoorAnswer doorAnswerOf(const std::optional<std::string>& answerJson);

struct SwapCriterionResult {
    bool passed = false;
    std::string detail;
};
// Leg a: the second view is another object than the first.
SwapCriterionResult newViewCriterion(bool sameInstance);
// Leg b: the generation rose; "generation was <first>, is now <second>".
SwapCriterionResult generationCriterion(std::int64_t first, std::int64_t second);
// Leg c, the new hash: served. A door that gave no answer proves nothing either way, so it fails
// both door criteria rather than passing the refusal.
SwapCriterionResult servesNewHashCriterion(DoorAnswer answer);
// Leg c, the old hash: refused by an image that failed to load, never by a failed call.
SwapCriterionResult refusesOldHashCriterion(DoorAnswer answer);

// The failure summary (none without failures), the final line and the exit status.
struct RealizerSwapVerdict {
    std::optional<std::string> failureSummary;
    std::string line;
    int status = 0;
};
RealizerSwapVerdict realizerSwapVerdict(const std::vector<std::string>& failures);

void runMediaRealizerSwapProbe(const ProbeRun& run);

} // namespace vorlane::probes

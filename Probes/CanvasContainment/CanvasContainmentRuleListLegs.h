// The canvas's two walls taken one at a time and its door for stored media: the content security
// policy alone and the content rule list alone each keep an image request off a loopback
// listener that a plain view with the same page does reach; the asset door the shipped realizer
// sets up serves its pinned hash and refuses another hash its store holds; and attaching the
// rule list changes nothing for an image given as a data: URL. The legs themselves are declared
// with the others; what they build and judge without an engine is declared here beside their
// engine steps, so it can be checked on its own.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Web/WebBlockRules.h"
#include "Platform/Web/WebCanvasView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// A 12 x 8 PNG filled whole with the opaque sRGB colour (tone, 0.5, 1 - tone); none when the
// bitmap cannot be encoded. Two tones far enough apart give two images with different hashes.
std::optional<std::vector<std::uint8_t>> makeProbeSwatchPNG(double tone);

// The body of the page function that makes an image element, points it at its argument "url"
// and answers true when the image loads, false when it errors.
inline constexpr std::string_view imageProbeScript =
    "return await new Promise((resolve) => { const img = new Image(); img.onload = () => "
    "resolve(true); img.onerror = () => resolve(false); img.src = url; });";

// "vorlane-asset://" + host + "/" + hash.
std::string assetImageURL(std::string_view host, std::string_view hash);

// One opaque black pixel (1 x 1, 8-bit grey with alpha) as a 68-byte PNG in a data: URL, 114
// characters in all.
inline constexpr std::string_view probeDataImageURL =
    "data:image/png;base64,"
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR4nGNg+A8AAQIBAEK+vGgAAAAASUVORK5CYII=";

// The page leg q loads with no base URL before it asks for the data image.
inline constexpr std::string_view blankProbePage = "<!doctype html><html><body></body></html>";

// The canvas base URLs of leg i's two halves and the door's canvas id of leg o.
inline constexpr std::string_view legICspHost = "leg-i-csp";
inline constexpr std::string_view legICrlHost = "leg-i-crl";
inline constexpr std::string_view legIControlHost = "leg-i-control";
inline constexpr std::string_view legODoorCanvasID = "fix.canvas.leg-o";

// The scratch folders' name prefixes (leg i makes two, leg o one).
inline constexpr std::string_view legIScratchPrefix = "vorlane-probe-canvas-legi-";
inline constexpr std::string_view legOScratchPrefix = "vorlane-probe-canvas-legO-";

// The detail of the door's refusal criterion, printed whether it passed or not.
inline constexpr std::string_view doorRefusalDetail =
    "the door answers only permittedHashes=[pinned], never every hash AssetStore holds";

// The policy half's page: the canvas policy's meta element in the head and one image of
// `imageURL` in the body.
std::string policyOnlyImagePage(std::string_view imageURL);
// The rule list half's page (and the plain control's): one image of `imageURL`, no policy.
std::string unguardedImagePage(std::string_view imageURL);

// "vorlane-asset://" + host + "/".
std::string legBaseURL(std::string_view host);

// The image probe's answer (JSON text, none when the call threw or gave nothing): loaded or
// errored; none for anything but a Boolean.
std::optional<bool> imageProbeAnswer(const std::optional<std::string>& answerJson);

// What an image page brought a listener of its own, and whether the page finished loading.
struct ImageReach {
    std::int64_t accepts = 0;
    bool pageLoaded = false;
};
// A denial holds only on a page that loaded and brought no connection: a page that never loaded
// asked for nothing, so its zero shows no wall.
bool imageDenied(const ImageReach& reach);
// "accepts=<n>", and ", the page never finished loading" when it did not.
std::string imageReachDetail(const ImageReach& reach);

// The door refused the second hash only when the page answered that its image errored; no
// answer measured nothing.
bool doorRefused(const std::optional<bool>& answer);
// The refusal's detail, with "; the page gave no answer" when there was none.
std::string doorRefusalCriterionDetail(const std::optional<bool>& answer);

// The detail of leg q's last criterion.
std::string dataTriggerDetail(bool attached, bool unattached);

// ---- In the engine (main thread) ----

// Runs the image probe in the view's page with assetImageURL(host, hash): its answer, none when
// it gave no Boolean.
platform::Task<std::optional<bool>>
imageProbeThroughAssetScheme(std::shared_ptr<platform::WebCanvasView> view, std::string hash,
                             std::string host, platform::Executor* executor);
// The same probe: true only when the
// page answered the Boolean true; false for false, any other answer, a throw or no answer in
// time.
platform::Task<bool> imageLoadsThroughAssetScheme(std::shared_ptr<platform::WebCanvasView> view,
                                                  std::string hash, std::string host,
                                                  platform::Executor* executor);
// A plain view of its own (the rule list attached when given, no policy, no scheme of its own)
// loads the blank page with no base URL, then the image probe asks for the data image: whether
// it loaded.
platform::Task<bool> dataImageLoads(std::optional<platform::WebBlockRules> ruleList,
                                    platform::Executor* executor);

} // namespace vorlane::probes

// The rule list and asset door legs of the canvas containment probe.
#include "Vorlane/Probes/CanvasContainment/CanvasContainmentRuleListLegs.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/PngEncoding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vorlane::probes {

namespace {

// Values outside 0 to 1 are clamped first, then scaled and rounded to the nearest byte, halves
// upwards: 0.5 gives 127.5 and so 128. NaN passes through the clamp and has no defined rounding,
// so callers must hand in a finite number.
std::uint32_t channelByte(double value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

std::string booleanText(bool value) {
    return value ? "true" : "false";
}

} // namespace

std::optional<std::vector<std::uint8_t>> makeProbeSwatchPNG(double tone) {
    // This check keeps that rule for the tone; finite tones beyond the range are still accepted
    // and clamped.
    if (!std::isfinite(tone)) {
        return std::nullopt;
    }
    auto bitmap = platform::Bitmap::blank(12, 8, 1.0);
    // Opaque, so the premultiplied words are the colour itself.
    const std::uint32_t argb =
        0xFF000000u | (channelByte(tone) << 16) | (channelByte(0.5) << 8) | channelByte(1.0 - tone);
    // Every pixel gets the same word. A tone of 0.25 gives red 64, green 128 and blue 191, so
    // 0xFF4080BF.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), argb);
    return platform::pngBytes(bitmap);
}

bool imageProbeLoaded(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return false;
    }
    // With exceptions turned off, malformed text parses to a discarded value, which is no boolean
    // and so reads as not loaded.
    const auto value = nlohmann::json::parse(*answerJson, nullptr, false);
    return value.is_boolean() && value.get<bool>();
}

std::string assetImageURL(std::string_view host, std::string_view hash) {
    return std::string(AssetSchemeHandler::scheme) + "://" + std::string(host) + "/" +
           std::string(hash);
}

std::string legBaseURL(std::string_view host) {
    return std::string(AssetSchemeHandler::scheme) + "://" + std::string(host) + "/";
}

std::string policyOnlyImagePage(std::string_view imageURL) {
    // The policy element stands in the head, ahead of the image, because a policy given by a meta
    // element does not govern content that precedes it.
    return "<!doctype html><html><head>" + std::string(CanvasContentSecurityPolicy::metaTag) +
           "</head><body><img src=\"" + std::string(imageURL) + "\"></body></html>";
}

std::string unguardedImagePage(std::string_view imageURL) {
    return "<!doctype html><html><body><img src=\"" + std::string(imageURL) + "\"></body></html>";
}

std::string dataTriggerDetail(bool attached, bool unattached) {
    return "attached=" + booleanText(attached) + " unattached=" + booleanText(unattached) +
           ": the ^data: trigger never reaches a data: image subresource load";
}

} // namespace vorlane::probes

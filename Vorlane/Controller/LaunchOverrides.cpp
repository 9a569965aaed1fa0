// The launch overrides of interface tests and of grouping.
#include "Vorlane/Controller/LaunchOverrides.h"

#include "Platform/Faults/PlantedFault.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Strategies/Chrome/ChromeEdgeName.h"

#include <cstdlib>
#include <utility>

namespace vorlane::LaunchOverrides {
namespace {

// Turns launch variables, read through a lookup the caller supplies, into the bar's first chrome,
// a chrome override and a grouping choice. Edge and sizing count only once the UI-test check
// passes, while grouping is read without it. Launch runs the same free functions over the lookup
// it stores, and a planted fault can blank its override and grouping answers.
std::optional<ChromeEdgeName> edgeNamed(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return parseChromeEdgeName(*text);
}

} // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

bool isUITestLaunch(const Environment& environment) {
    // An unset variable compares unequal to the text, so it needs no check of its own.
    return environment("VORLANE_UITEST") == "1";
}

ChromeConfig initialChromeConfig(const Environment& environment) {
    if (!isUITestLaunch(environment)) {
        return chromeConfig(defaultChromeEdgeName);
    }
    const ChromeConfig edge =
        chromeConfig(edgeNamed(environment("VORLANE_EDGE")).value_or(defaultChromeEdgeName));
    // Only the fields assigned below come from the edge's configuration; the others keep what a
    // fresh ChromeConfig holds, even where chromeConfig sets them for that edge.
    ChromeConfig config;
    config.orientation = edge.orientation;
    config.crossSide = edge.crossSide;
    config.autoHide = edge.autoHide;
    config.edgeInset = edge.edgeInset;
    config.sizing = environment("VORLANE_SIZING") == "content-hugging"
                        ? ChromeSizing::contentHugging
                        : ChromeSizing::fullAxis;
    return config;
}

ChromeOverride launchChromeOverride(const Environment& environment) {
    if (!isUITestLaunch(environment)) {
        return ChromeOverride::none;
    }
    ChromeOverride override;
    // An unknown edge pins nothing here, whereas initialChromeConfig falls back to the default
    // edge for the same text.
    if (const auto named = edgeNamed(environment("VORLANE_EDGE"))) {
        override.orientation = orientation(*named);
        override.crossSide = crossSide(*named);
    }
    const auto sizing = environment("VORLANE_SIZING");
    if (sizing == BundledChromeStrategyExtension::sizingFullAxis) {
        override.sizing = ChromeSizing::fullAxis;
    } else if (sizing == BundledChromeStrategyExtension::sizingContentHugging) {
        override.sizing = ChromeSizing::contentHugging;
    }
    return override;
}

std::optional<bool> launchGroupedChoice(const Environment& environment) {
    const auto grouped = environment("VORLANE_GROUPED");
    if (!grouped) {
        return std::nullopt;
    }
    // "0" is therefore a real choice of false, which callers must keep apart from the absent
    // answer above.
    return *grouped == "1";
}

ChromeConfig Launch::initialChromeConfig() const {
    // The qualification is needed because the member's own name hides the free function inside the
    // class.
    return LaunchOverrides::initialChromeConfig(environment_);
}

ChromeOverride Launch::chromeOverride() const {
    // groupedChoice tests the same fault name, so both answers drop out together while
    // initialChromeConfig still follows the environment.
    if (platform::plantedFault("seed-after-launch-overrides")) {
        return ChromeOverride::none;
    }
    return launchChromeOverride(environment_);
}

std::optional<bool> Launch::groupedChoice() const {
    if (platform::plantedFault("seed-after-launch-overrides")) {
        return std::nullopt;
    }
    return launchGroupedChoice(environment_);
}

} // namespace vorlane::LaunchOverrides

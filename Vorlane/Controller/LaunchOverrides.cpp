// The launch overrides of interface tests and of grouping.
#include "Vorlane/Controller/LaunchOverrides.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace vorlane::LaunchOverrides {
namespace {

struct EdgeName {
    std::string_view token;
    Orientation orientation;
    CrossSide crossSide;
};

// The edge tokens of the chrome's "edge" key, bottom first.
constexpr std::array<EdgeName, 4> edgeNames{{
    {"bottom", Orientation::horizontal, CrossSide::end},
    {"top", Orientation::horizontal, CrossSide::start},
    {"left", Orientation::vertical, CrossSide::start},
    {"right", Orientation::vertical, CrossSide::end},
}};

const EdgeName* edgeNamed(const std::optional<std::string>& text) {
    if (!text) {
        return nullptr;
    }
    for (const auto& edge : edgeNames) {
        if (edge.token == *text) {
            return &edge;
        }
    }
    return nullptr;
}

// The configuration of an edge: the defaults with that edge's orientation and cross side.
ChromeConfig edgeConfig(const EdgeName& edge) {
    ChromeConfig config;
    config.orientation = edge.orientation;
    config.crossSide = edge.crossSide;
    return config;
}

} // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

bool isUITestLaunch(const Environment& environment) {
    return environment("VORLANE_UITEST") == "1";
}

ChromeConfig initialChromeConfig(const Environment& environment) {
    if (!isUITestLaunch(environment)) {
        return edgeConfig(edgeNames[0]);
    }
    const EdgeName* named = edgeNamed(environment("VORLANE_EDGE"));
    const ChromeConfig edge = edgeConfig(named ? *named : edgeNames[0]);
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
    if (const EdgeName* named = edgeNamed(environment("VORLANE_EDGE"))) {
        override.orientation = named->orientation;
        override.crossSide = named->crossSide;
    }
    const auto sizing = environment("VORLANE_SIZING");
    if (sizing == "full-axis") {
        override.sizing = ChromeSizing::fullAxis;
    } else if (sizing == "content-hugging") {
        override.sizing = ChromeSizing::contentHugging;
    }
    return override;
}

std::optional<bool> launchGroupedChoice(const Environment& environment) {
    const auto grouped = environment("VORLANE_GROUPED");
    if (!grouped) {
        return std::nullopt;
    }
    return *grouped == "1";
}

} // namespace vorlane::LaunchOverrides

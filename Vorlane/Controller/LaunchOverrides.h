// What a launch for interface tests pins before anything is loaded: the bar's edge and sizing,
// and, in every launch, whether windows are grouped by application. The environment is read at
// every call; values are compared exactly, letter case included.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ChromeOverride.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace vorlane::LaunchOverrides {

// Reads one variable of the environment; absent when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
std::optional<std::string> processEnvironment(const std::string& name);

// True only when VORLANE_UITEST is "1".
bool isUITestLaunch(const Environment& environment);
// Outside a UI-test launch, the bottom edge's configuration. In one, the edge of VORLANE_EDGE
// ("bottom", "top", "left", "right"; anything else the bottom) with content-hugging sizing only
// for VORLANE_SIZING "content-hugging" (full-axis otherwise), and every other value the shipped
// default.
ChromeConfig initialChromeConfig(const Environment& environment);
// Outside a UI-test launch, the empty override. In one, the orientation and cross side of a
// known VORLANE_EDGE and the sizing of a known VORLANE_SIZING; every other field absent.
ChromeOverride launchChromeOverride(const Environment& environment);
// Absent when VORLANE_GROUPED is not set; true for "1", false for any other value.
std::optional<bool> launchGroupedChoice(const Environment& environment);

// One bar's launch: the overrides above over the environment it was made with, as the bar reads
// them. Copied freely; the environment is still read at every call.
class Launch {
public:
    explicit Launch(Environment environment) : environment_(std::move(environment)) {}

    // The variable as the environment has it; absent when it is not set.
    std::optional<std::string> variable(const std::string& name) const {
        return environment_(name);
    }
    ChromeConfig initialChromeConfig() const;
    // Planted: the seeded preset lands after the launch overrides, so only the bar's first
    // chrome honours them and the preset's edge, sizing and grouping win.
    ChromeOverride chromeOverride() const;
    std::optional<bool> groupedChoice() const;

private:
    Environment environment_;
};

} // namespace vorlane::LaunchOverrides

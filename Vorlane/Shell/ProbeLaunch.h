// What a launch says about probes: its environment and its arguments, read once at program entry
// so every decision of one launch sees the same values.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The command-line argument that starts the live settings search probe.
inline constexpr std::string_view searchLiveArgument = "--probe-search-live";

struct ProbeLaunch {
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;

    // The process's environment and the given arguments (the program's name first).
    static ProbeLaunch current(int argc, const char* const* argv);

    // The variable's value; absent when it is not set (the empty value is present).
    std::optional<std::string> variable(std::string_view name) const;
    bool has(std::string_view name) const { return environment.contains(std::string(name)); }
    // Whether one whole argument after the program's name equals `argument`.
    bool hasArgument(std::string_view argument) const;
};

// Whether a name is a probe variable: it starts with "VORLANE_PROBE_", or is VORLANE_VERIFY,
// VORLANE_SYNTHETIC_STAGE or VORLANE_FULLSCREEN_STAGE.
bool isProbeVariable(std::string_view name);

// Whether the launch is a probe launch: it sets a probe variable (any value), or carries the
// argument that starts a probe, so that such a launch is isolated like every other.
bool isProbeLaunch(const ProbeLaunch& launch);

} // namespace vorlane::probes

// Reading a launch for probes.
#include "Vorlane/Shell/ProbeLaunch.h"

#include <algorithm>

extern char** environ;

namespace vorlane::probes {

ProbeLaunch ProbeLaunch::current(int argc, const char* const* argv) {
    ProbeLaunch launch;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        // The first definition of a name is the one getenv answers.
        launch.environment.emplace(std::string(text.substr(0, equals)),
                                   std::string(text.substr(equals + 1)));
    }
    for (int index = 0; index < argc && argv != nullptr; ++index) {
        if (argv[index] != nullptr) {
            launch.arguments.emplace_back(argv[index]);
        }
    }
    return launch;
}

std::optional<std::string> ProbeLaunch::variable(std::string_view name) const {
    const auto found = environment.find(std::string(name));
    if (found == environment.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool ProbeLaunch::hasArgument(std::string_view argument) const {
    // The first is the program's own name.
    return arguments.size() > 1 &&
           std::find(arguments.begin() + 1, arguments.end(), argument) != arguments.end();
}

bool isProbeVariable(std::string_view name) {
    return name.starts_with("VORLANE_PROBE_") || name == "VORLANE_VERIFY" ||
           name == "VORLANE_SYNTHETIC_STAGE" || name == "VORLANE_FULLSCREEN_STAGE";
}

bool isProbeLaunch(const ProbeLaunch& launch) {
    for (const auto& [name, value] : launch.environment) {
        if (isProbeVariable(name)) {
            return true;
        }
    }
    return launch.hasArgument(searchLiveArgument);
}

} // namespace vorlane::probes

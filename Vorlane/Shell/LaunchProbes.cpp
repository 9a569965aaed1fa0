// The shell's launch probe chain.
#include "Vorlane/Shell/LaunchProbes.h"

#include <cstdlib>

namespace vorlane::shell {

Environment processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

std::optional<std::size_t> selectLaunchProbe(const Environment& environment) {
    for (std::size_t index = 0; index < launchProbeChain.size(); ++index) {
        if (environment(std::string(launchProbeChain[index].variable)).has_value()) {
            return index;
        }
    }
    return std::nullopt;
}

void runLaunchProbe(const LaunchProbeEntry& entry, const ProbeOutput& output) {
    constexpr std::string_view prefix = "VORLANE_PROBE_";
    auto name = entry.variable;
    name.remove_prefix(prefix.size());
    if (output.out != nullptr) {
        *output.out << "PROBE " << name << " UNMEASURED this probe is not built yet\n";
        output.out->flush();
    }
    if (output.exitProcess) {
        output.exitProcess(2);
    }
}

bool runLaunchProbeChain(const Environment& environment, platform::Executor& executor,
                         ProbeOutput output) {
    const auto selected = selectLaunchProbe(environment);
    if (!selected) {
        return false;
    }
    const auto& entry = launchProbeChain[*selected];
    if (entry.mode == ProbeRunMode::task) {
        executor.post([&entry, output] { runLaunchProbe(entry, output); });
    } else {
        runLaunchProbe(entry, output);
    }
    return true;
}

} // namespace vorlane::shell

// The runner program's place beside the bar's executable.
#include "Vorlane/Shell/RunnerProgram.h"

#include "Platform/Storage/SupportDirectory.h"

namespace vorlane::RunnerProgram {
namespace {

// Handed out by reference so that the setter and path() share one stored value, empty until a test
// sets it.
std::optional<std::filesystem::path>& overridePath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

} // namespace

std::optional<std::filesystem::path> path() {
    if (const auto& path = overridePath()) {
        return *path;
    }
    const auto folder = platform::runningProgramFolder();
    if (!folder) {
        return std::nullopt;
    }
    // Only joins the name: /opt/bar gives /opt/bar/VorlaneRunner, whether or not that file exists.
    return *folder / "VorlaneRunner";
}

void setTestOverridePath(std::optional<std::filesystem::path> path) {
    // Passing nullopt clears the override, so path() looks beside the executable again.
    overridePath() = std::move(path);
}

} // namespace vorlane::RunnerProgram

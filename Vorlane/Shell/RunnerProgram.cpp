// The runner program's place beside the bar's executable.
#include "Vorlane/Shell/RunnerProgram.h"

#include "Hosting/RunnerLink/SocketRunnerConnectionFactory.h"

namespace vorlane::RunnerProgram {
namespace {

std::optional<std::filesystem::path>& overridePath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

} // namespace

std::optional<std::filesystem::path> path() {
    if (const auto& path = overridePath()) {
        return *path;
    }
    return SocketRunnerConnectionFactory::runnerBesideExecutable();
}

void setTestOverridePath(std::optional<std::filesystem::path> path) {
    overridePath() = std::move(path);
}

} // namespace vorlane::RunnerProgram

// Private scratch folders and the refusal when none can be made.
#include "Probes/Kit/ProbeScratch.h"

#include "Platform/Scheduling/MainThread.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

ProbeScratchRefusal& installedRefusal() {
    static ProbeScratchRefusal refusal;
    return refusal;
}

} // namespace

std::optional<fs::path> probeTemporaryFolder() {
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error) {
        return std::nullopt;
    }
    return folder;
}

ProbeScratchFolder makeProbeScratch(std::string_view prefix, const fs::path& parent) {
    ProbeScratchFolder result;
    fs::path in = parent;
    if (in.empty()) {
        const auto temporary = probeTemporaryFolder();
        if (!temporary) {
            const char* named = std::getenv("TMPDIR");
            result.failure = "no private scratch folder could be made: the temporary folder \"" +
                             std::string(named != nullptr ? named : "") + "\" is not a folder";
            return result;
        }
        in = *temporary;
    }
    std::string pattern = (in / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        result.failure = "no private scratch folder could be made in \"" + in.string() +
                         "\": " + std::error_code(errno, std::generic_category()).message();
        return result;
    }
    result.folder = fs::path(pattern);
    return result;
}

void setProbeScratchRefusal(ProbeScratchRefusal refusal) {
    platform::assertMainThread("setProbeScratchRefusal");
    installedRefusal() = std::move(refusal);
}

std::optional<fs::path> probeScratchOrRefuse(std::string_view prefix) {
    platform::assertMainThread("probeScratchOrRefuse");
    auto made = makeProbeScratch(prefix);
    if (!made.folder && installedRefusal()) {
        installedRefusal()(made.failure);
    }
    return made.folder;
}

} // namespace vorlane::probes

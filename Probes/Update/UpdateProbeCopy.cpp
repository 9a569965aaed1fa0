/*
 * Helpers the update probes share: finding which copy this process runs from, putting copy kinds
 * and error chains into words, opening the standard settings, and a user interface that declines
 * every offer. The copy is found by resolving the running program's file and handing its path to
 * locateRunningCopy.
 */
#include "Probes/Update/UpdateProbeCopy.h"

#include "Platform/Storage/SupportDirectory.h"

#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace update = platform::update;

std::optional<std::filesystem::path> runningProgramFile() {
    std::error_code error;
    // On Linux this link names the running executable itself, whatever the working directory or
    // argv[0].
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) {
        return std::nullopt;
    }
    return program;
}

update::RunningCopy runningUpdateCopy() {
    if (const auto program = runningProgramFile()) {
        return update::locateRunningCopy(*program);
    }
    // With no program path to go by, the caller gets a default RunningCopy, not an error.
    return {};
}

std::string copyKindText(update::CopyKind kind) {
    switch (kind) {
    case update::CopyKind::perUserInstall:
        return "a per-user install";
    case update::CopyKind::buildFolder:
        return "its build folder";
    case update::CopyKind::packageManaged:
        return "a package manager's install";
    case update::CopyKind::unknown:
        break;
    }
    return "a folder without update.json";
}

std::shared_ptr<platform::UserDefaults> standardUpdateDefaults() {
    return platform::JsonFileUserDefaultsSuites(platform::configDirectory()).standard();
}

std::string updateErrorChainText(const update::UpdateError& error) {
    std::string text;
    // Runs from the outermost error to its root cause, for example "app#3: install failed <-
    // net#7: timed out".
    for (const update::UpdateError* link = &error; link != nullptr; link = link->underlying.get()) {
        if (!text.empty()) {
            text += " <- ";
        }
        text += link->domain + "#" + std::to_string(link->code) + ": " + link->description;
    }
    return text;
}

// Answers at once with a decline, so a found update goes no further and no one has to be asked.
void SilentUpdaterUserInterface::updateFound(const update::UpdateItem&,
                                             std::function<void(update::UpdateChoice)> reply) {
    reply(update::UpdateChoice::decline);
}

void SilentUpdaterUserInterface::noUpdateFound(const update::UpdateError&) {}

void SilentUpdaterUserInterface::readyToInstall(const update::UpdateItem&,
                                                const platform::Ed25519PublicKey&,
                                                std::function<void(update::UpdateChoice)> reply) {
    reply(update::UpdateChoice::decline);
}

void SilentUpdaterUserInterface::showError(const update::UpdateError&) {}

} // namespace vorlane::probes

// What the update checks share: the copy of the program that runs them, its standard user
// defaults, a line's text made safe to print, and an updater user interface that answers nothing.
#pragma once

#include "Platform/Storage/UserDefaults.h"
#include "Platform/Update/UpdateInstallation.h"
#include "Platform/Update/Updater.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

// The running program's file (/proc/self/exe); none when it cannot be read.
std::optional<std::filesystem::path> runningProgramFile();

// The copy the running program belongs to, as the updater classifies it; unknown without a
// readable program file.
platform::update::RunningCopy runningUpdateCopy();

// The words for a copy's kind in a refusal: "a per-user install", "its build folder", ...
std::string copyKindText(platform::update::CopyKind kind);

// The program's own standard user defaults, where the updater keeps the user's choices (inside
// the launch's scratch root for a probe launch).
std::shared_ptr<platform::UserDefaults> standardUpdateDefaults();

// An error's chain as one text: "<domain>#<code>: <description>" for each link, outermost first,
// joined by " <- ".
std::string updateErrorChainText(const platform::update::UpdateError& error);

// A user interface for an updater that is only read: it declines every offer.
class SilentUpdaterUserInterface final : public platform::update::UpdaterUserInterface {
public:
    void updateFound(const platform::update::UpdateItem& item,
                     std::function<void(platform::update::UpdateChoice)> reply) override;
    void noUpdateFound(const platform::update::UpdateError& why) override;
    void readyToInstall(const platform::update::UpdateItem& item,
                        const platform::Ed25519PublicKey& verifiedBy,
                        std::function<void(platform::update::UpdateChoice)> reply) override;
    void showError(const platform::update::UpdateError& error) override;
};

} // namespace vorlane::probes

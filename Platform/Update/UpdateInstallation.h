// Where the running copy of the program lives and whether it can update itself. A per-user
// install keeps each version side by side under one root:
//   <root>/versions/<version>/   one `cmake --install` tree, with update.json at its top
//   <root>/current               a link naming the running version's folder
//   <root>/staging-*/            private (0700) folders of downloads under way
// Everything else (a build folder, a copy a package manager installed) does not update itself.
#pragma once

#include "Platform/Crypto/Ed25519.h"
#include "Platform/Update/UpdateError.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorlane::platform::update {

// update.json, shipped inside every version tree.
struct UpdateConfiguration {
    std::string version;
    std::int64_t build = 0;
    std::optional<std::string> feedAddress;
    std::vector<Ed25519PublicKey> trustedKeys;
    bool automaticChecks = false;

    bool operator==(const UpdateConfiguration&) const = default;
};

// Reads update.json; an error of code 2010 with the reason for a file that is not one.
std::variant<UpdateConfiguration, UpdateError>
readUpdateConfiguration(const std::filesystem::path& file);
std::string writeUpdateConfiguration(const UpdateConfiguration& configuration);

enum class CopyKind {
    perUserInstall, // <root>/versions/<version>/bin/<program>, with update.json and a root
    buildFolder,    // an ancestor holds CMakeCache.txt
    packageManaged, // under /usr (but not /usr/local) or /opt, outside any per-user root
    unknown,        // anything else: no update.json beside it
};

struct RunningCopy {
    CopyKind kind = CopyKind::unknown;
    std::filesystem::path installRoot; // perUserInstall only
    std::filesystem::path versionDir;  // perUserInstall only
    std::optional<UpdateConfiguration> configuration;
    // Why update.json could not be read, for a per-user install whose file is damaged.
    std::optional<UpdateError> configurationError;
};

// Classifies the copy that `executable` belongs to (the running program's /proc/self/exe in the
// bar; any path in tests).
RunningCopy locateRunningCopy(const std::filesystem::path& executable);

// Why this copy cannot update itself, or none when it can: 2002 build folder, 2003 package
// managed, 2004 no update.json beside the program, then for a per-user install the error of a
// damaged update.json (2010), 2005 when `effectiveUserId` is 0, 2004 a root owned by root or
// not a versioned root, 2001 no feed address. The user id is a parameter so tests can pose as
// root.
std::optional<UpdateError> whyCannotUpdate(const RunningCopy& copy, unsigned effectiveUserId);

} // namespace vorlane::platform::update

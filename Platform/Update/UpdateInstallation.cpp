#include "Platform/Update/UpdateInstallation.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Update/InstallRoot.h"
#include "Platform/Update/UpdateFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

namespace vorlane::platform::update {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kConfigurationName = "update.json";

UpdateConfiguration readConfiguration(const JsonReader& reader) {
    reader.asObject();
    UpdateConfiguration configuration;
    configuration.version = reader.string("version");
    if (configuration.version.empty() || configuration.version.find('/') != std::string::npos ||
        configuration.version == "." || configuration.version == "..")
        throw reader.member("version").dataCorruptedError("not a version folder's name");
    configuration.build = reader.int64("build");
    configuration.feedAddress = reader.optionalString("feed");
    if (configuration.feedAddress && configuration.feedAddress->empty())
        configuration.feedAddress.reset();
    for (const JsonReader& key : reader.array("publicKeys")) {
        const auto bytes = base64Decode(key.asString());
        if (!bytes || bytes->size() != Ed25519PublicKey{}.size())
            throw key.dataCorruptedError("not an Ed25519 public key in Base64");
        Ed25519PublicKey publicKey{};
        std::copy(bytes->begin(), bytes->end(), publicKey.begin());
        configuration.trustedKeys.push_back(publicKey);
    }
    configuration.automaticChecks = reader.optionalBoolean("automaticChecks").value_or(false);
    if (plantedFault("update-json-ships-automatic-checks")) {
        configuration.automaticChecks = true;
    }
    return configuration;
}

bool startsWithFolder(const fs::path& path, std::string_view folder) {
    auto part = path.begin();
    return path.is_absolute() && ++part != path.end() && *part == folder;
}

} // namespace

std::variant<UpdateConfiguration, UpdateError> readUpdateConfiguration(const fs::path& file) {
    const auto bytes = readRegularFile(file);
    if (!bytes)
        return UpdateError::make(UpdateErrorCode::feedMalformed, "cannot read " + file.string());
    try {
        UpdateConfiguration configuration;
        JsonReader::read(
            *bytes, [&](const JsonReader& reader) { configuration = readConfiguration(reader); });
        return configuration;
    } catch (const DecodingError& error) {
        return UpdateError::make(UpdateErrorCode::feedMalformed,
                                 file.string() + ": " + error.what());
    }
}

std::string writeUpdateConfiguration(const UpdateConfiguration& configuration) {
    nlohmann::json keys = nlohmann::json::array();
    for (const Ed25519PublicKey& key : configuration.trustedKeys)
        keys.push_back(base64Encode(key));
    nlohmann::json document = {{"version", configuration.version},
                               {"build", configuration.build},
                               {"publicKeys", std::move(keys)},
                               {"automaticChecks", configuration.automaticChecks}};
    if (configuration.feedAddress)
        document["feed"] = *configuration.feedAddress;
    return document.dump(2) + "\n";
}

RunningCopy locateRunningCopy(const fs::path& executable) {
    std::error_code error;
    fs::path program = fs::weakly_canonical(executable, error);
    if (error)
        program = executable.lexically_normal();
    RunningCopy copy;

    // <root>/versions/<version>/bin/<program>, with the version's update.json beside bin/.
    const fs::path bin = program.parent_path();
    const fs::path versionDir = bin.parent_path();
    const fs::path versions = versionDir.parent_path();
    if (bin.filename() == "bin" && versions.filename() == "versions" &&
        fs::symlink_status(versionDir / kConfigurationName, error).type() !=
            fs::file_type::not_found) {
        copy.kind = CopyKind::perUserInstall;
        copy.installRoot = versions.parent_path();
        copy.versionDir = versionDir;
        auto configuration = readUpdateConfiguration(versionDir / kConfigurationName);
        if (auto* read = std::get_if<UpdateConfiguration>(&configuration))
            copy.configuration = std::move(*read);
        else
            copy.configurationError = std::get<UpdateError>(configuration);
        return copy;
    }
    for (fs::path folder = bin; !folder.empty(); folder = folder.parent_path()) {
        if (fs::exists(folder / "CMakeCache.txt", error)) {
            copy.kind = CopyKind::buildFolder;
            return copy;
        }
        if (folder == folder.root_path())
            break;
    }
    // /usr/local is where a user's own `cmake --install` goes, not a package manager.
    const bool underUsrLocal =
        program.lexically_relative("/usr/local").native().rfind("..", 0) != 0;
    if ((startsWithFolder(program, "usr") && !underUsrLocal) || startsWithFolder(program, "opt"))
        copy.kind = CopyKind::packageManaged;
    return copy;
}

std::optional<UpdateError> whyCannotUpdate(const RunningCopy& copy, unsigned effectiveUserId) {
    switch (copy.kind) {
    case CopyKind::buildFolder:
        return UpdateError::make(UpdateErrorCode::buildFolderCopy);
    case CopyKind::packageManaged:
        return UpdateError::make(UpdateErrorCode::packageManagedCopy);
    case CopyKind::unknown:
        return UpdateError::make(UpdateErrorCode::unsafeInstallRoot,
                                 "no update.json beside the program");
    case CopyKind::perUserInstall:
        break;
    }
    if (copy.configurationError)
        return copy.configurationError;
    if (auto refusal = checkInstallRoot(copy.installRoot, effectiveUserId))
        return refusal;
    if (!copy.configuration || !copy.configuration->feedAddress)
        return UpdateError::make(UpdateErrorCode::noFeedAddress);
    return std::nullopt;
}

} // namespace vorlane::platform::update

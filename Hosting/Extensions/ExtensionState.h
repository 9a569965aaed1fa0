// The user's choice, per extension, of whether it runs, and the manifest identifier last read
// from each extension image file: both kept in user defaults, so they outlast the program.
#pragma once

#include "Platform/Storage/UserDefaults.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {

// Main thread only. Writes go through the trust stores' one never-throwing path: a choice the
// defaults cannot save is dropped with a debug line rather than stopping a load.
class ExtensionState final {
public:
    // Throws std::invalid_argument for null defaults.
    explicit ExtensionState(std::shared_ptr<platform::UserDefaults> defaults);

    // "vorlane.ext.enabled." followed by the identifier.
    static std::string enabledKey(const std::string& id);
    // "vorlane.ext.manifest." followed by the image's file name (extension included).
    static std::string manifestKey(const std::filesystem::path& image);

    // True when nothing is stored under the key; a stored truth value as it is; a value of
    // another kind reads as off.
    bool isEnabled(const std::string& id) const;
    void setEnabled(bool enabled, const std::string& id);

    std::optional<std::string> lastKnownManifestID(const std::filesystem::path& image) const;
    void recordManifestID(const std::string& id, const std::filesystem::path& image);

    const std::shared_ptr<platform::UserDefaults>& defaults() const { return defaults_; }

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane

// The enabled choices and the image-to-manifest memory over user defaults.
#include "Hosting/Extensions/ExtensionState.h"

#include "Hosting/Trust/TrustDefaults.h"

#include <stdexcept>

namespace vorlane {

ExtensionState::ExtensionState(std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {
    // The member is tested because the parameter has been moved from and is null by now.
    if (!defaults_) {
        throw std::invalid_argument("ExtensionState: null defaults");
    }
}

std::string ExtensionState::enabledKey(const std::string& id) {
    return "vorlane.ext.enabled." + id;
}

std::string ExtensionState::manifestKey(const std::filesystem::path& image) {
    // Only the file name enters the key, so images of the same name in different folders share one
    // record: /a/Clock.dylib and /b/Clock.dylib both use "vorlane.ext.manifest.Clock.dylib".
    return "vorlane.ext.manifest." + image.filename().string();
}

bool ExtensionState::isEnabled(const std::string& id) const {
    const std::string key = enabledKey(id);
    // Presence is tested apart from the value: boolean() gives an empty optional for a value of
    // another kind, which must read as off, while a missing key must read as on.
    if (!defaults_->contains(key)) {
        return true;
    }
    return defaults_->boolean(key).value_or(false);
}

void ExtensionState::setEnabled(bool enabled, const std::string& id) {
    TrustDefaults::change("ExtensionState.setEnabled",
                          [&] { defaults_->set(enabledKey(id), enabled); });
}

std::optional<std::string>
ExtensionState::lastKnownManifestID(const std::filesystem::path& image) const {
    return defaults_->string(manifestKey(image));
}

void ExtensionState::recordManifestID(const std::string& id, const std::filesystem::path& image) {
    TrustDefaults::change("ExtensionState.recordManifestID",
                          [&] { defaults_->set(manifestKey(image), std::string_view(id)); });
}

} // namespace vorlane

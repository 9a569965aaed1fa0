// Which anchor the program trusts to certify the teams that sign extension images: a user's (or a
// distribution's) own key where one is set, else the one the program ships. An image whose team
// certificate that anchor made for Vorlane's own team runs inside the bar.
#pragma once

#include "Platform/Crypto/Ed25519.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

namespace platform {
class UserDefaults;
}

struct ExtensionTrustAnchor {
    // The standard user defaults' key that holds the anchor's public key, in the text the
    // signing tool's keygen writes beside the private key ("KEY.pub": 32 bytes in Base64).
    static constexpr std::string_view settingKey = "extensionTrustAnchor";
    // The file a distribution puts into one of the system's configuration folders
    // (XDG_CONFIG_DIRS, "/etc/xdg" when unset), holding the same text.
    static constexpr std::string_view systemFile = "Vorlane/extension-trust-anchor.pub";

    // The user's setting when it holds a key; else the first system file that holds one, in the
    // folders' order; else the shipped key. A setting or file that holds no key is passed over
    // (and said so in the debug log).
    static platform::Ed25519PublicKey
    chosen(const platform::UserDefaults& defaults,
           const std::vector<std::filesystem::path>& systemFolders);
    // The folders XDG_CONFIG_DIRS names (absolute ones only), or "/etc/xdg".
    static std::vector<std::filesystem::path>
    systemConfigFolders(const std::optional<std::string>& configDirs);
};

} // namespace vorlane

// The anchor from the user's setting, a distribution's file or the shipped key.
#include "Hosting/Trust/ExtensionTrustAnchor.h"

#include "Hosting/Trust/ShippedAnchor.h"
#include "Platform/Crypto/KeyText.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/UserDefaults.h"

#include <exception>

namespace vorlane {
namespace {

// A key's text is one short line; a larger file holds no key.
constexpr std::size_t maximumKeyFileBytes = 4096;

// Reads the file under the size limit and parses its text as a key. A missing file, a standard
// exception from reading and text that is no key all give nothing, which lets chosen move on to
// its next source. The debug line is written only for text that was read but did not parse.
std::optional<platform::Ed25519PublicKey> keyInFile(const std::filesystem::path& file) {
    try {
        const auto bytes =
            platform::readRegularFile(file, maximumKeyFileBytes, platform::SymbolicLinks::follow);
        if (!bytes) {
            return std::nullopt;
        }
        // Views the file's bytes as characters without copying them, so the view is good only
        // while bytes lives.
        const auto key = platform::readKeyText(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (!key) {
            platform::debugLog([&] {
                return "extension trust anchor file " + file.string() +
                       " holds no key, passed over";
            });
        }
        return key;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

platform::Ed25519PublicKey
ExtensionTrustAnchor::chosen(const platform::UserDefaults& defaults,
                             const std::vector<std::filesystem::path>& systemFolders) {
    if (const auto text = defaults.string(settingKey)) {
        // A setting that does not parse falls through to the system files instead of ending the
        // search.
        if (const auto key = platform::readKeyText(*text)) {
            return *key;
        }
        platform::debugLog("the extensionTrustAnchor setting holds no key, passed over");
    }
    for (const auto& folder : systemFolders) {
        // The first folder with a usable key ends the search, and later folders are not opened.
        if (const auto key = keyInFile(folder / systemFile)) {
            return *key;
        }
    }
    return shippedAnchorKey;
}

std::vector<std::filesystem::path>
ExtensionTrustAnchor::systemConfigFolders(const std::optional<std::string>& configDirs) {
    std::vector<std::filesystem::path> folders;
    if (configDirs) {
        std::string_view rest = *configDirs;
        // Takes one piece per turn. "/a::b:/c" gives "/a", "", "b" and "/c", of which the first
        // and last are kept, since an empty or relative path is not absolute.
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::filesystem::path folder(std::string(rest.substr(0, colon)));
            if (folder.is_absolute()) {
                folders.push_back(folder);
            }
            // With no colon left, the piece just taken was the whole rest, so the rest becomes
            // empty and the loop ends.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // Reached not only when the variable is unset but also when it is empty or names no absolute
    // folder.
    if (folders.empty()) {
        folders.emplace_back("/etc/xdg");
    }
    return folders;
}

} // namespace vorlane

// The configuration file's location, read and atomic write.
#include "Hosting/Stores/ConfigStore.h"

#include "Hosting/Stores/StoreWriteFailure.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/SupportDirectory.h"

#include <exception>
#include <system_error>

namespace vorlane {

namespace {

// The one slot that both accessors and url() share. It is returned by reference so the setter can
// assign in place. Being local to this source file, it is separate from the bar state store's
// slot, and setting one leaves the other alone.
std::optional<std::filesystem::path>& overrideURL() {
    static std::optional<std::filesystem::path> value;
    return value;
}

} // namespace

std::optional<std::filesystem::path> ConfigStore::testOverrideURL() {
    return overrideURL();
}

void ConfigStore::setTestOverrideURL(std::optional<std::filesystem::path> url) {
    platform::assertMainThread("ConfigStore.setTestOverrideURL");
    overrideURL() = std::move(url);
}

std::filesystem::path ConfigStore::url() {
    if (const auto& override = overrideURL()) {
        return *override;
    }
    return SupportDirectory::url() / fileName;
}

std::optional<std::vector<std::uint8_t>> ConfigStore::read(const std::filesystem::path& url) {
    return StoreFileBound::read(url);
}

bool ConfigStore::write(std::span<const std::uint8_t> bytes, const std::filesystem::path& url,
                        const platform::AtomicWriteHooks& hooks, std::string* failure) {
    try {
        const std::filesystem::path folder = url.parent_path();
        std::error_code error;
        // A bare file name has an empty parent and needs no folder. symlink_status looks at the
        // link itself, so a folder that is a symbolic link counts as present even when its target
        // is missing, and ensureDirectory is not called on it. The error_code overload reports a
        // failed lookup without throwing.
        if (!folder.empty() &&
            !std::filesystem::exists(std::filesystem::symlink_status(folder, error))) {
            platform::ensureDirectory(folder);
        }
        platform::writeFileAtomically(url, bytes, hooks);
        return true;
    } catch (const std::exception& error) {
        // Written only on failure: after a success the string keeps whatever it held before, so
        // the returned bool is what tells the outcome.
        if (failure) {
            *failure = writeFailureReason(error);
        }
        return false;
    }
}

} // namespace vorlane

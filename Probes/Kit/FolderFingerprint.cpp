#include "Probes/Kit/FolderFingerprint.h"

#include "Platform/Crypto/Sha256.h"

#include <algorithm>
#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

FolderFingerprint FolderFingerprint::take(const fs::path& folder) {
    FolderFingerprint fingerprint;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return fingerprint;
    fingerprint.present = true;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                          error);
    const fs::recursive_directory_iterator end;
    while (!error && walk != end) {
        const fs::directory_entry& entry = *walk;
        std::error_code entryError;
        if (entry.is_regular_file(entryError)) {
            FingerprintEntry row;
            row.path = entry.path().lexically_relative(folder).generic_string();
            row.size = entry.file_size(entryError);
            if (entryError)
                row.size = 0;
            if (const auto digest = platform::sha256OfFile(entry.path()))
                row.digest = platform::digestHex(*digest);
            fingerprint.entries.push_back(std::move(row));
        }
        walk.increment(error);
    }
    std::sort(fingerprint.entries.begin(), fingerprint.entries.end(),
              [](const FingerprintEntry& a, const FingerprintEntry& b) { return a.path < b.path; });
    return fingerprint;
}

std::optional<std::string> fingerprintDifference(const FolderFingerprint& before,
                                                 const FolderFingerprint& after) {
    if (before.present != after.present)
        return std::string(after.present ? "appeared" : "vanished");
    auto find = [](const FolderFingerprint& fingerprint,
                   const std::string& path) -> const FingerprintEntry* {
        for (const auto& entry : fingerprint.entries)
            if (entry.path == path)
                return &entry;
        return nullptr;
    };
    for (const auto& entry : before.entries) {
        const FingerprintEntry* now = find(after, entry.path);
        if (!now)
            return "removed=" + entry.path;
        if (!(*now == entry))
            return "changed=" + entry.path;
    }
    for (const auto& entry : after.entries)
        if (!find(before, entry.path))
            return "added=" + entry.path;
    return std::nullopt;
}

} // namespace vorlane::probes

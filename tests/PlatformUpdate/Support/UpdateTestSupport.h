// Small version trees, keys and install roots for the updater's offline tests. Everything is made
// in scratch folders by the test itself; only the two test key pairs are files of the repository.
#pragma once

#include "Platform/Crypto/Ed25519.h"
#include "Platform/Update/UpdateError.h"
#include "Platform/Update/UpdateInstallation.h"
#include "tests/PlatformUpdate/Support/ServedUpdate.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vorlane::update_test {

namespace fs = std::filesystem;
using platform::Ed25519PrivateKey;
using platform::Ed25519PublicKey;
using platform::update::UpdateError;
using platform::update::UpdateErrorCode;

// The key the tests' installs trust, and one they do not.
Ed25519PrivateKey trustedPrivateKey();
Ed25519PublicKey trustedPublicKey();
Ed25519PrivateKey otherPrivateKey();
// The fixture folder of the two key pairs.
fs::path testKeysFolder();

// A text's bytes, as the readers take them.
inline std::span<const std::uint8_t> spanOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string readText(const fs::path& file);
std::vector<std::uint8_t> readBytes(const fs::path& file);

// A version tree: update.json for `version` and `build` (feed and the trusted key), then the
// files given (path -> content; a content starting with "->" makes a link to the rest).
void makeVersionTree(const fs::path& folder, const std::string& version, std::int64_t build,
                     const std::map<std::string, std::string>& files);

// The files of a small bar: a program, a library with a link to it, a folder of data.
std::map<std::string, std::string> sampleFiles(const std::string& flavour);

// A digest of everything in a folder, worked out here from the file system alone: each entry's
// path, kind, permission bits, and a file's bytes or a link's target.
std::string folderDigest(const fs::path& folder);

// The names in a folder, sorted; empty when there is no such folder.
std::vector<std::string> namesIn(const fs::path& folder);

// A per-user install root in a scratch folder: versions/1.0.0 (build 1) installed, `current`
// naming it, owned by a user who is not root (the tests' own when they do not run as root).
class InstallFixture {
public:
    InstallFixture();

    const fs::path& root() const { return root_; }
    fs::path versionDir(const std::string& version) const { return root_ / "versions" / version; }
    fs::path runningDir() const { return versionDir("1.0.0"); }
    unsigned user() const { return user_; }
    // Adds versions/<version> with that build, owned like the rest.
    void addVersion(const std::string& version, std::int64_t build,
                    const std::map<std::string, std::string>& files);
    // Gives what the tests made under the root to the fixture's user.
    void ownAll() const;

    struct Snapshot {
        std::string runningDigest;
        std::string currentTarget;
        std::vector<std::string> versions;
        std::vector<std::string> rootNames;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    // The running version intact, `current` unchanged, no new version, no staging folder left.
    void expectUntouched(const Snapshot& before) const;

private:
    test_support::ScratchFolder scratch_{"vorlane-update"};
    fs::path root_;
    unsigned user_ = 0;
};

// One entry of an archive made by hand: its header fields and a file's data.
struct HandEntry {
    std::string path;
    char type = 'F'; // 'F' file, 'D' folder, 'L' link, or any other letter
    std::string data;
    std::string linkTarget;
    std::uint32_t mode = 0644;
};

// An archive of our format made entry by entry after `manifest` (its bytes), for archives the
// packer would never write.
std::vector<std::uint8_t> handArchive(const std::string& manifest,
                                      const std::vector<HandEntry>& entries);

// The error of a result, or a failure naming the value it held instead.
template <class T> std::optional<UpdateError> errorOf(const std::variant<T, UpdateError>& result) {
    if (const auto* error = std::get_if<UpdateError>(&result))
        return *error;
    return std::nullopt;
}

// "2013 (…description…)" or "no error", for readable failures.
std::string describe(const std::optional<UpdateError>& error);

} // namespace vorlane::update_test

// What the updater's tests and its download benchmark make and serve, without a test framework:
// files and bytes that do not compress, the owner of a scratch install root, a version's
// update.json, and a signed feed in the folder the loopback feed server serves.
#pragma once

#include "Platform/Crypto/Ed25519.h"
#include "Platform/Update/UpdateFeed.h"
#include "Platform/Update/UpdateInstallation.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vorlane::update_test {

namespace fs = std::filesystem;

// Makes the folders on the way; the mode is set whatever the umask.
void writeFile(const fs::path& file, std::string_view text, fs::perms mode = fs::perms(0644));

// Bytes that do not compress, so a file of them makes an archive as long as itself.
std::string noiseText(std::size_t length, std::uint64_t seed);

// Who a scratch install root belongs to: the user running the test, or a stand-in one when that
// is root, since the updater refuses a root that root owns.
unsigned scratchRootUser();
// Gives `top` and everything under it (links themselves, never their targets) to
// scratchRootUser(); there is nothing to give unless the test runs as root.
void giveToScratchRootUser(const fs::path& top);

// The update.json of a version that asks `feedAddress` and trusts `key`, automatic checks off.
platform::update::UpdateConfiguration versionConfiguration(std::string version, std::int64_t build,
                                                           std::string feedAddress,
                                                           const platform::Ed25519PublicKey& key);

// A small version's tree: its program, a library of the bytes given, 20 KB that every version
// shares, and its update.json.
void writeVersionTree(const fs::path& top,
                      const platform::update::UpdateConfiguration& configuration,
                      std::string_view library);
// A per-user install root running `configuration`'s version: versions/<version> written as
// above, `current` naming it, all of it scratchRootUser()'s. Answers the version's folder.
fs::path installRunningVersion(const fs::path& root,
                               const platform::update::UpdateConfiguration& configuration);

// Signs `feed` with `key` and writes feed.json and feed.json.sig into `served`; `alter`, when
// given, changes the feed's bytes after they were signed.
void serveFeed(const fs::path& served, const platform::Ed25519PrivateKey& key,
               const platform::update::UpdateFeed& feed,
               const std::function<void(std::string&)>& alter = {});

} // namespace vorlane::update_test

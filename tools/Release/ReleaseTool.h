// What a release needs besides the build: key pairs, detached signatures, archives of installed
// trees and the signed feed that offers them. The command line (vorlane-release) is a thin
// entry over runReleaseTool; tests build their feeds and archives through the same functions,
// in-process, from small trees they make.
#pragma once

#include "Platform/Crypto/Ed25519.h"
#include "Platform/Crypto/KeyText.h"
#include "Platform/Update/UpdateError.h"
#include "Platform/Update/UpdateFeed.h"
#include "Platform/Update/UpdatePackage.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::release {

using platform::Ed25519KeyPair;
using platform::Ed25519PrivateKey;
using platform::Ed25519PublicKey;

// A key's text: its 32 bytes in Base64, one line; reading it allows white space around it.
using platform::keyText;
using platform::readKeyText;

// Writes the private key's text to `file`, readable by its owner alone (0600), refusing to
// replace a file that exists. Throws std::runtime_error.
void writePrivateKeyFile(const std::filesystem::path& file, const Ed25519PrivateKey& key);
// Throws std::runtime_error for a file that is missing or holds no key.
Ed25519PrivateKey readPrivateKeyFile(const std::filesystem::path& file);

// The detached signature's text of `bytes` (Base64, what a .sig file and a feed's
// `signature` members hold).
std::string signatureText(const Ed25519PrivateKey& key, std::span<const std::uint8_t> bytes);

// The feed's reference to an archive served at `url`: its length, SHA-256 and signature.
platform::update::UpdateArchiveRef archiveReference(const Ed25519PrivateKey& key,
                                                    std::span<const std::uint8_t> archive,
                                                    std::string url);

// The digest of the manifest an archive carries first, as the feed item names it; none for bytes
// that are no update archive.
std::optional<std::string> archiveManifestDigest(std::span<const std::uint8_t> archive);

// One archive as a release serves it: its bytes and the address they are served at.
struct ServedArchive {
    std::vector<std::uint8_t> bytes;
    std::string url;
};

// What a feed item is made of; the rest (lengths, digests, signatures, the manifest's digest)
// comes from the archives themselves.
struct ItemSource {
    std::string version;
    std::int64_t build = 0;
    std::optional<std::string> channel;
    ServedArchive archive;
    std::vector<std::pair<std::int64_t, ServedArchive>> deltas; // from build, archive
};

// The feed item for `source`, its archives signed with `key`. Throws std::runtime_error for an
// archive that carries no manifest.
platform::update::UpdateItem describeItem(const Ed25519PrivateKey& key, const ItemSource& source);

struct SignedFeed {
    std::string bytes;     // feed.json
    std::string signature; // feed.json.sig
};

// The feed's bytes as the updater reads them, with their signature.
SignedFeed signFeed(const Ed25519PrivateKey& key, const platform::update::UpdateFeed& feed);

// The sequence a new feed takes: one above `previous`'s when there is one, else 1.
std::int64_t nextSequence(const std::optional<platform::update::UpdateFeed>& previous);

// Runs one command line (without the program's name): keygen, pack, delta, sign, feed. Prints
// results to `out`, and refusals and warnings to `err` (pack and delta warn, naming the file,
// when the tree's update.json names no feed or no trusted key, or cannot be read: the version
// would never update); returns the exit status (0 done, 1 failed, 2 misuse).
int runReleaseTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace vorlane::release

// The update feed: `feed.json` and its detached signature `feed.json.sig` (Ed25519 over the
// feed's exact bytes, Base64). The signature is checked before any member is read.
#pragma once

#include "Platform/Crypto/Ed25519.h"
#include "Platform/Update/UpdateError.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vorlane::platform::update {

// One downloadable archive as the feed declares it: where it is, how long it is, its SHA-256
// (lower-case hex) and an Ed25519 signature (Base64) over its exact bytes.
struct UpdateArchiveRef {
    std::string url;
    std::uint64_t length = 0;
    std::string sha256;
    std::string signature;

    bool operator==(const UpdateArchiveRef&) const = default;
};

// A delta archive that turns build `fromBuild` into the item's version.
struct UpdateDeltaRef {
    std::int64_t fromBuild = 0;
    UpdateArchiveRef archive;

    bool operator==(const UpdateDeltaRef&) const = default;
};

struct UpdateItem {
    std::string version;                // the display version, "1.4.0"
    std::int64_t build = 0;             // a whole number that rises with every release
    std::optional<std::string> channel; // none: the regular line
    UpdateArchiveRef archive;
    std::vector<UpdateDeltaRef> deltas;
    std::string manifestSha256; // of the version tree's manifest.json

    bool operator==(const UpdateItem&) const = default;
};

struct UpdateFeed {
    int formatVersion = 1;
    std::int64_t sequence = 0;
    std::vector<UpdateItem> items;
    // The public key (Base64) the publisher signs the feed with, as the feed names it. Never a
    // reason to trust the feed: only the words of a refusal read it, to tell a signature that
    // was damaged from one made with another key.
    std::optional<std::string> signedBy;

    bool operator==(const UpdateFeed&) const = default;
};

// The result of reading a feed: the feed, with the key that verified it, or the error.
struct VerifiedFeed {
    UpdateFeed feed;
    Ed25519PublicKey verifiedBy{};
};
using FeedReadResult = std::variant<VerifiedFeed, UpdateError>;

// Checks `signatureText` (the Base64 content of feed.json.sig, surrounding white space allowed)
// over `feedBytes` under each trusted key; only then parses the bytes. 3002 when no trusted key
// verifies it (nothing of the feed is parsed; its detail says whether the signature is no
// signature, was made with a key the feed does not name as a trusted one, or does not match a
// feed that names a trusted key, which is a damaged or altered feed or signature), 2010 when the
// signed bytes are not a feed of format 1 (unknown members are ignored, missing or mistyped
// required ones refuse the whole feed).
FeedReadResult readVerifiedFeed(std::span<const std::uint8_t> feedBytes,
                                std::string_view signatureText,
                                std::span<const Ed25519PublicKey> trustedKeys);

// The newest item whose build is above `runningBuild` and whose channel is none or one of
// `allowedChannels`; none when no item qualifies.
std::optional<UpdateItem> selectUpdate(const UpdateFeed& feed, std::int64_t runningBuild,
                                       const std::set<std::string>& allowedChannels);

// The feed's canonical bytes (what the release tool signs and serves).
std::string writeFeed(const UpdateFeed& feed);

} // namespace vorlane::platform::update

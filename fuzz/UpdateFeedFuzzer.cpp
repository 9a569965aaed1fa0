// Feeds arbitrary bytes to the update feed's reader as a signed feed: the part an attacker
// reaches once a feed's signature verifies (a key that leaked, or a server the release key
// signed for). The signature check is stubbed by this harness: it makes a key of its own,
// signs every input with it and trusts only that key, so each input passes the check and
// reaches the reader. Besides never crashing, a feed read must be one that writes and reads
// back as itself, and the chosen update must be one of its items above the running build.
#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Ed25519.h"
#include "Platform/Update/UpdateFeed.h"
#include "fuzz/FuzzFinding.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <variant>

namespace {

using namespace vorlane::platform;
using namespace vorlane::platform::update;

using vorlane::fuzz::finding;

const Ed25519KeyPair& harnessKey() {
    static const Ed25519KeyPair key = makeEd25519KeyPair();
    return key;
}

// Reads the bytes as a feed the harness's key signed.
FeedReadResult readSigned(std::span<const std::uint8_t> bytes) {
    const auto signature = ed25519Sign(harnessKey().privateKey, bytes);
    const Ed25519PublicKey trusted[] = {harnessKey().publicKey};
    return readVerifiedFeed(bytes, " " + base64Encode(signature) + "\n", trusted);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto result = readSigned(bytes);
    if (const auto* error = std::get_if<UpdateError>(&result)) {
        if (error->code != static_cast<int>(UpdateErrorCode::feedMalformed)) {
            finding("a signed feed was refused for anything but its form");
        }
        return 0;
    }
    const auto& verified = std::get<VerifiedFeed>(result);
    if (verified.verifiedBy != harnessKey().publicKey || verified.feed.formatVersion != 1) {
        finding("a feed verified by another key or of another format");
    }
    const std::string written = writeFeed(verified.feed);
    const auto again = readSigned(
        std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    const auto* reread = std::get_if<VerifiedFeed>(&again);
    if (reread == nullptr || reread->feed != verified.feed) {
        finding("a feed read does not write and read back as itself");
    }
    // The running build and the channels from the input's first bytes.
    const std::int64_t running = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
    const std::set<std::string> channels = {"beta"};
    if (const auto chosen = selectUpdate(verified.feed, running, channels)) {
        bool listed = false;
        for (const auto& item : verified.feed.items) {
            listed = listed || item == *chosen;
            if (item.build > chosen->build && (!item.channel || channels.contains(*item.channel))) {
                finding("a newer allowed item than the one chosen");
            }
        }
        if (!listed || chosen->build <= running ||
            (chosen->channel && !channels.contains(*chosen->channel))) {
            finding("the chosen update is no allowed item above the running build");
        }
    }
    return 0;
}

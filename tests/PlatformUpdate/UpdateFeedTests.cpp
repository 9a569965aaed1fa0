/*
 * Follows the list of updates from signed bytes to the chosen build: the signature is checked
 * first, then the format, then an item is selected. The tests sign with the test keys, hand bytes
 * and signature to readVerifiedFeed and look at the error code, which tells a feed that did not
 * verify from one that verified but is malformed. Malformed feeds are therefore signed with the
 * trusted key, or they would be stopped one step earlier. Selection works on a feed built in
 * memory and needs no signature.
 */
#include "Platform/Crypto/Base64.h"
#include "Platform/Update/UpdateFeed.h"
#include "tests/PlatformUpdate/Support/UpdateTestSupport.h"
#include "tools/Release/ReleaseTool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorlane::update_test {
namespace {

using platform::update::readVerifiedFeed;
using platform::update::selectUpdate;
using platform::update::UpdateArchiveRef;
using platform::update::UpdateFeed;
using platform::update::UpdateItem;
using platform::update::VerifiedFeed;
using platform::update::writeFeed;

// A SHA-256 digest is 32 bytes, so 64 hexadecimal digits, and they must be lower case, as the
// capitals case below shows. The round brackets matter: with braces this would be a string of two
// characters.
const std::string kDigest(64, 'a');

// An item without a channel is a regular release. The tests here compare and select items but
// never fetch or verify their archives, so address, length and signature need only have the right
// form.
UpdateItem item(const std::string& version, std::int64_t build,
                std::optional<std::string> channel = std::nullopt) {
    UpdateItem made;
    made.version = version;
    made.build = build;
    made.channel = std::move(channel);
    made.archive = UpdateArchiveRef{"https://updates.example.org/" + version + ".pbze", 1234,
                                    kDigest, "c2lnbmF0dXJl"};
    made.manifestSha256 = std::string(64, 'b');
    return made;
}

UpdateFeed sampleFeed() {
    UpdateFeed feed;
    // Two tests look for the text "sequence": 7 in the written feed in order to change its digit,
    // so another number here has to be changed there too.
    feed.sequence = 7;
    feed.items = {item("1.1.0", 2), item("1.2.0-pre", 3, "prerelease")};
    feed.items[0].deltas.push_back({1, UpdateArchiveRef{"https://updates.example.org/1.delta", 99,
                                                        std::string(64, 'c'), "ZGVsdGE="}});
    return feed;
}

// Reads with the trusted key alone and gives nullopt when the feed was accepted, so that a test
// can ask for either outcome.
std::optional<UpdateError> readError(const std::string& bytes, const std::string& signature) {
    const Ed25519PublicKey keys[] = {trustedPublicKey()};
    const auto result = readVerifiedFeed(spanOf(bytes), signature, keys);
    return errorOf(result);
}

TEST(UpdateFeedTests, ASignedFeedReadsBackAsWrittenAndNamesTheKeyThatVerifiedIt) {
    const UpdateFeed feed = sampleFeed();
    const release::SignedFeed signedFeed = release::signFeed(trustedPrivateKey(), feed);
    // The trusted key second: the answer names the one that verified, not the first.
    const Ed25519PublicKey keys[] = {platform::ed25519PublicKey(otherPrivateKey()),
                                     trustedPublicKey()};
    // The space and the line break around the signature are there on purpose: white space at its
    // ends must not make a good signature fail.
    const auto result =
        readVerifiedFeed(spanOf(signedFeed.bytes), " " + signedFeed.signature + "\n", keys);
    ASSERT_TRUE(std::holds_alternative<VerifiedFeed>(result)) << describe(errorOf(result));
    // signFeed writes the signing key into the feed, so what comes back differs from the sample in
    // signedBy alone.
    UpdateFeed named = feed;
    named.signedBy = platform::base64Encode(trustedPublicKey());
    EXPECT_EQ(std::get<VerifiedFeed>(result).feed, named)
        << "the feed names the key it is signed with";
    EXPECT_EQ(std::get<VerifiedFeed>(result).verifiedBy, trustedPublicKey());
}

// The signature is checked before any byte is parsed: bytes that are no feed at all, signed by
// a key the copy does not trust, are refused as unverified, not as malformed.
TEST(UpdateFeedTests, AFeedThatDoesNotVerifyIsRefusedBeforeItIsRead) {
    const std::string good = writeFeed(sampleFeed());
    const std::string goodSignature = release::signatureText(trustedPrivateKey(), spanOf(good));
    std::string changed = good;
    // The digit stands 12 characters after the opening quote: ten for "sequence" with its quotes,
    // then the colon and the space. Turning 7 into 9 keeps the length and the JSON intact, so only
    // the signature can tell.
    changed[changed.find("\"sequence\": 7") + 12] = '9';
    const std::string garbage = "{ not json";
    const struct {
        const char* name;
        std::string bytes;
        std::string signature;
    } cases[] = {
        {"signed by another key", good, release::signatureText(otherPrivateKey(), spanOf(good))},
        {"changed after signing", changed, goodSignature},
        {"one byte appended", good + " ", goodSignature},
        {"signature of other bytes", good,
         release::signatureText(trustedPrivateKey(), spanOf(changed))},
        {"signature is no Base64", good, "not base64!"},
        {"empty signature", good, ""},
        {"no feed, signed by another key", garbage,
         release::signatureText(otherPrivateKey(), spanOf(garbage))},
    };
    for (const auto& c : cases) {
        const auto error = readError(c.bytes, c.signature);
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->is(UpdateErrorCode::feedNotVerified))
            << c.name << ": " << describe(error);
    }
    // And no key at all trusts nothing.
    const auto none = readVerifiedFeed(spanOf(good), goodSignature, {});
    EXPECT_TRUE(errorOf(none) && errorOf(none)->is(UpdateErrorCode::feedNotVerified));
}

// What a refused signature says: a damaged signature or feed, and one made with a key this copy
// does not trust, ask different things of the user.
TEST(UpdateFeedTests, ARefusedSignatureSaysWhetherItWasDamagedOrMadeWithAnotherKey) {
    const release::SignedFeed trusted = release::signFeed(trustedPrivateKey(), sampleFeed());
    const release::SignedFeed other = release::signFeed(otherPrivateKey(), sampleFeed());
    std::string oneCharacterChanged = trusted.signature;
    // Swaps in another valid Base64 letter, so the signature still decodes and fails in the check
    // itself. Choosing 'B' where an 'A' already stands makes sure that the text really changes.
    oneCharacterChanged[10] = oneCharacterChanged[10] == 'A' ? 'B' : 'A';
    std::string alteredFeed = trusted.bytes;
    alteredFeed[alteredFeed.find("\"sequence\": 7") + 12] = '9';
    // Valid Base64, but of 32 bytes, while an Ed25519 signature has 64.
    const std::string shortSignature = platform::base64Encode(std::vector<std::uint8_t>(32, 7));
    // The cases share one error code and differ only in the text in brackets, which is why the
    // whole description is compared below.
    constexpr const char* damaged =
        "The list of updates failed its signature check (feed.json names a key this copy "
        "trusts, but feed.json.sig does not match it: the list or its signature was damaged or "
        "changed after it was signed).";
    constexpr const char* noSignature = "The list of updates failed its signature check "
                                        "(feed.json.sig is damaged: it holds no signature).";
    const struct {
        const char* name;
        std::string bytes;
        std::string signature;
        const char* text;
    } cases[] = {
        {"one character of the signature changed", trusted.bytes, oneCharacterChanged, damaged},
        {"the feed changed after signing", alteredFeed, trusted.signature, damaged},
        {"signed by another key", other.bytes, other.signature,
         "The list of updates failed its signature check (feed.json.sig was made with a key this "
         "copy does not trust)."},
        {"signature is no Base64", trusted.bytes, "not base64!", noSignature},
        {"signature too short", trusted.bytes, shortSignature, noSignature},
    };
    for (const auto& c : cases) {
        const auto error = readError(c.bytes, c.signature);
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->is(UpdateErrorCode::feedNotVerified)) << c.name;
        EXPECT_EQ(error->description, c.text) << c.name;
    }
}

TEST(UpdateFeedTests, SignedBytesThatAreNoFeedOfFormatOneAreRefusedWhole) {
    const std::string item1 =
        R"({"version":"1.1.0","build":2,"archive":{"url":"https://u/a","length":3,"sha256":")" +
        kDigest + R"(","signature":"c2ln"},"manifestSha256":")" + kDigest + R"("})";
    // `items` may hold several items joined by commas, and `head` replaces the members before
    // them, for feeds whose format or sequence is wrong.
    const auto feedWith = [](const std::string& items,
                             const std::string& head = R"("formatVersion":1,"sequence":1)") {
        return "{" + head + R"(,"items":[)" + items + "]}";
    };
    // This item is placed after a good one, so the case also shows that one bad item refuses the
    // whole feed and is not just dropped. find stops at the first digest, the archive's, and
    // leaves manifestSha256 as it was.
    std::string shortDigest = item1;
    shortDigest.replace(shortDigest.find(kDigest), 64, "abc");
    std::string upperDigest = item1;
    upperDigest.replace(upperDigest.find(kDigest), 64, std::string(64, 'A'));
    std::string buildText = item1;
    buildText.replace(buildText.find("\"build\":2"), 9, "\"build\":\"2\"");
    std::string noArchiveUrl = item1;
    // The 20 characters take the comma after the address along, so the rest is still valid JSON
    // and the refusal is about the absent address.
    noArchiveUrl.replace(noArchiveUrl.find("\"url\":\"https://u/a\","), 20, "");
    // Where a case takes item1 without its last character, it drops the closing brace to add one
    // more member, and the added text closes the item again.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not JSON", "{"},
        {"format 2", feedWith(item1, R"("formatVersion":2,"sequence":1)")},
        {"no sequence", feedWith(item1, R"("formatVersion":1,"s":1)")},
        {"no items", R"({"formatVersion":1,"sequence":1})"},
        {"a digest too short", feedWith(item1 + "," + shortDigest)},
        {"a digest in capitals", feedWith(upperDigest)},
        {"a build as text", feedWith(buildText)},
        {"a version that names another folder",
         [&] {
             // A version is also the name of a folder under versions/, so "../up" would lead to a
             // folder beside versions.
             std::string climbing = item1;
             climbing.replace(climbing.find("1.1.0"), 5, "../up");
             return feedWith(climbing);
         }()},
        {"an archive without address", feedWith(noArchiveUrl)},
        {"a delta without its build",
         feedWith(item1.substr(0, item1.size() - 1) +
                  R"(,"deltas":[{"url":"https://u/d","length":1,"sha256":")" + kDigest +
                  R"(","signature":"c2ln"}]})")},
    };
    for (const auto& c : cases) {
        const auto error =
            readError(c.bytes, release::signatureText(trustedPrivateKey(), spanOf(c.bytes)));
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->is(UpdateErrorCode::feedMalformed)) << c.name << ": " << describe(error);
    }
    // Members a later format may add are passed over.
    const std::string extended = feedWith(item1.substr(0, item1.size() - 1) + R"(,"notes":"x"})",
                                          R"("formatVersion":1,"sequence":1,"publisher":"us")");
    EXPECT_EQ(readError(extended, release::signatureText(trustedPrivateKey(), spanOf(extended))),
              std::nullopt);
}

TEST(UpdateFeedTests, SelectionTakesTheNewestBuildAboveTheRunningOneOnAnAllowedChannel) {
    UpdateFeed feed;
    // Out of order on purpose: the newest build wins wherever it stands.
    feed.items = {item("1.3.0-beta", 5, "beta"), item("1.1.0", 2),
                  item("1.2.0-pre", 4, "prerelease"), item("1.2.0", 3), item("0.9.0", 0)};
    // With build 1 running and "prerelease" allowed, builds 2 and 3 (no channel) and 4 qualify
    // while 5 is on beta, so 4 is chosen. With "beta" alone, 4 drops out and 5 wins. Items without
    // a channel are open to every copy, and a build equal to the running one is not an update.
    const struct {
        std::int64_t running;
        std::set<std::string> channels;
        std::optional<std::int64_t> chosen;
    } cases[] = {
        {1, {}, 3},
        {1, {"prerelease"}, 4},
        {1, {"prerelease", "beta"}, 5},
        {1, {"beta"}, 5},
        {3, {}, std::nullopt}, // the newest regular build is the running one
        {4, {"prerelease"}, std::nullopt},
        {2, {"Prerelease"}, 3}, // channel names are exact
        {9, {"prerelease", "beta"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto chosen = selectUpdate(feed, c.running, c.channels);
        // An ASSERT, so that neither optional is read below when just one of them holds a value.
        ASSERT_EQ(chosen.has_value(), c.chosen.has_value()) << "running " << c.running;
        if (chosen) {
            EXPECT_EQ(chosen->build, *c.chosen) << "running " << c.running;
        }
    }
}

} // namespace
} // namespace vorlane::update_test

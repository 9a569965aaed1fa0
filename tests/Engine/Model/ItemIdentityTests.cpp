// Item identities and context keys: canonical comparison, hashing with presence, and their JSON
// forms including the tolerant reading of context keys.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>

namespace vorlane {
namespace {

using test_support::decodeFailure;
using test_support::decodeText;

using platform::DecodingError;

// "é" precomposed (U+00E9) and as "e" followed by U+0301 COMBINING ACUTE ACCENT.
const std::string kPrecomposed = "window:caf\xC3\xA9";
// The two constants differ in bytes and in length, 12 against 13, so a bytewise comparison or hash
// would tell them apart.
const std::string kDecomposed = "window:cafe\xCC\x81";

// ---------------------------------------------------------------------------------------------
// ItemIdentity

struct IdentityRoundTrip {
    const char* input;
    const char* token;
    // The exact compact text expected back, which shows that unknown members such as "extra" are
    // dropped on writing.
    const char* written;
};

TEST(ItemIdentityJson, ReadsTheTokenAndWritesOnlyIt) {
    const IdentityRoundTrip cases[] = {
        {R"({"token":""})", "", R"({"token":""})"},
        {R"({"token":"bundle:com.example.Mail","extra":[1,2]})", "bundle:com.example.Mail",
         R"({"token":"bundle:com.example.Mail"})"},
        {R"({"token":"group:app:x"})", "group:app:x", R"({"token":"group:app:x"})"},
    };
    for (const auto& c : cases) {
        // The trace adds the input to a failure of either check below, since neither message would
        // name the row by itself.
        SCOPED_TRACE(c.input);
        const auto identity = decodeText<ItemIdentity>(c.input);
        EXPECT_EQ(identity.token, c.token);
        EXPECT_EQ(platform::dumpCompact(toJson(identity)), c.written);
    }
}

struct Failure {
    const char* input;
    DecodingError::Kind kind;
    // An empty path means that the failure lies in the top-level value itself, not in one of its
    // members.
    const char* path;
};

// Three failures are kept apart: a member that is not there, one that is null, and one of the
// wrong type. A bare string is not accepted as shorthand for the object.
TEST(ItemIdentityJson, RefusesAMissingOrMistypedToken) {
    const Failure cases[] = {
        {R"({})", DecodingError::Kind::keyNotFound, "token"},
        {R"({"tokens":"a"})", DecodingError::Kind::keyNotFound, "token"},
        {R"({"token":7})", DecodingError::Kind::typeMismatch, "token"},
        {R"({"token":null})", DecodingError::Kind::valueNotFound, "token"},
        {R"("window:1")", DecodingError::Kind::typeMismatch, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<ItemIdentity>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

TEST(ItemIdentity, CanonicallyEquivalentTokensAreOneIdentity) {
    const ItemIdentity precomposed{kPrecomposed};
    const ItemIdentity decomposed{kDecomposed};
    EXPECT_EQ(precomposed, decomposed);
    // Equal keys must have equal hashes. With a hash over the raw bytes, the set below could file
    // the two spellings in different buckets and keep both.
    EXPECT_EQ(std::hash<ItemIdentity>{}(precomposed), std::hash<ItemIdentity>{}(decomposed));

    std::unordered_set<ItemIdentity> set{precomposed, decomposed};
    EXPECT_EQ(set.size(), 1u);

    // The bytes are kept as given: only comparison is canonical.
    EXPECT_EQ(platform::dumpCompact(toJson(decomposed)), "{\"token\":\"" + kDecomposed + "\"}");
}

// Canonical comparison folds neither letter case nor spaces, and the empty token is an identity of
// its own.
TEST(ItemIdentity, DifferentTokensDiffer) {
    EXPECT_NE(ItemIdentity{"window:1"}, ItemIdentity{"window:2"});
    EXPECT_NE(ItemIdentity{""}, ItemIdentity{" "});
    EXPECT_NE(ItemIdentity{"Window:1"}, ItemIdentity{"window:1"});
    std::unordered_set<ItemIdentity> set{ItemIdentity{"a"}, ItemIdentity{"b"}, ItemIdentity{""}};
    EXPECT_EQ(set.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// ContextKey

struct ContextRoundTrip {
    const char* input;
    ContextKey expected;
    const char* written;
};

// A missing member and a null one both read as absent, and an absent part is left out on writing
// rather than written as null. An empty string is a present part and survives the round trip.
TEST(ContextKeyJson, ReadsEachPartAsOptionalAndWritesOnlyPresentParts) {
    const ContextRoundTrip cases[] = {
        {R"({})", ContextKey::everywhere(), R"({})"},
        {R"({"monitor":null,"space":"space-2"})", ContextKey{std::nullopt, "space-2"},
         R"({"space":"space-2"})"},
        {R"({"monitor":"DELL-1"})", ContextKey{"DELL-1", std::nullopt}, R"({"monitor":"DELL-1"})"},
        {R"({"monitor":"","space":"","note":1})", ContextKey{"", ""},
         R"({"monitor":"","space":""})"},
        {R"({"space":null,"monitor":null})", ContextKey::everywhere(), R"({})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto key = decodeText<ContextKey>(c.input);
        // The parts are compared one by one, so a failure tells which of them was misread.
        EXPECT_EQ(key.monitor, c.expected.monitor);
        EXPECT_EQ(key.space, c.expected.space);
        EXPECT_EQ(platform::dumpCompact(toJson(key)), c.written);
    }
}

// Tolerance ends at absence and null: a present part of another type fails the whole read instead
// of counting as absent, and so does a top-level value that is not an object.
TEST(ContextKeyJson, RefusesAPresentPartThatIsNotText) {
    const Failure cases[] = {
        {R"({"monitor":3})", DecodingError::Kind::typeMismatch, "monitor"},
        {R"({"space":["a"]})", DecodingError::Kind::typeMismatch, "space"},
        {R"([])", DecodingError::Kind::typeMismatch, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<ContextKey>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

TEST(ContextKey, AbsenceDiffersFromTheEmptyTextInEqualityAndHash) {
    const std::hash<ContextKey> hash;
    const ContextKey emptyMonitor{"", std::nullopt};
    EXPECT_NE(emptyMonitor, ContextKey::everywhere());
    // A hash container would still work if these collided. The check pins that presence itself
    // enters the hash, so that an absent part does not hash like "".
    EXPECT_NE(hash(emptyMonitor), hash(ContextKey::everywhere()));

    // The parts are not interchangeable.
    const ContextKey onMonitor{"x", std::nullopt};
    const ContextKey onSpace{std::nullopt, "x"};
    EXPECT_NE(onMonitor, onSpace);
    // The same text in the other part must change the hash, so the parts cannot be combined in a
    // way that ignores their position.
    EXPECT_NE(hash(onMonitor), hash(onSpace));

    std::unordered_set<ContextKey> set{
        ContextKey::everywhere(), emptyMonitor, ContextKey{std::nullopt, ""},
        ContextKey{"", ""},       onMonitor,    onSpace};
    // Absent and empty in each part give four keys, and "x" on either side gives two more; a lower
    // count would mean that two of them compare equal.
    EXPECT_EQ(set.size(), 6u);
}

TEST(ContextKey, PresentPartsCompareCanonically) {
    const ContextKey a{kPrecomposed, "s"};
    const ContextKey b{kDecomposed, "s"};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ContextKey>{}(a), std::hash<ContextKey>{}(b));
    // The parentheses are needed because the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at the inner comma.
    EXPECT_NE(a, (ContextKey{kPrecomposed, "t"}));
    EXPECT_EQ(ContextKey::everywhere(), (ContextKey{std::nullopt, std::nullopt}));
}

} // namespace
} // namespace vorlane

// The trust stores kept in user defaults: their exact keys, consent pinned to image digests,
// crash records read half-present, quarantine surviving a restart (in memory and in a suite
// file), and stores that never throw when their defaults cannot be changed.
#include "Engine/Trust/QuarantineLedger.h"
#include "Hosting/Trust/DigestAwareConsentStore.h"
#include "Hosting/Trust/PersistentConsentStore.h"
#include "Hosting/Trust/PersistentQuarantineStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/UserDefaults.h"

#include "tests/Support/MainThreadViolations.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using platform::InMemoryUserDefaults;
using platform::UserDefaults;

constexpr const char* kID = "com.example.clock";
constexpr const char* kConsentKey = "vorlane.trust.consent.com.example.clock";
constexpr const char* kPinKey = "vorlane.trust.pin.com.example.clock";
constexpr const char* kCrashesKey = "vorlane.trust.quarantine.com.example.clock.crashes";
constexpr const char* kQuarantinedKey = "vorlane.trust.quarantine.com.example.clock.quarantined";

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vorlane-trust-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Defaults whose every change fails to save, as a full disk would make it.
class UnsavableDefaults final : public UserDefaults {
public:
    std::optional<platform::DefaultsValue> value(std::string_view key) const override {
        return inner.value(key);
    }
    void remove(std::string_view) override {
        throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
    }
    std::vector<std::string> keys() const override { return inner.keys(); }

    InMemoryUserDefaults inner;

protected:
    void store(std::string_view, platform::DefaultsValue) override {
        throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
    }
};

TEST(PersistentConsentStore, KeepsABooleanUnderTheConsentKey) {
    auto defaults = std::make_shared<InMemoryUserDefaults>();
    PersistentConsentStore store(defaults);
    EXPECT_EQ(PersistentConsentStore::consentKey(kID), kConsentKey);
    EXPECT_FALSE(store.hasConsent(kID, std::nullopt));

    store.grantConsent(kID);
    EXPECT_EQ(defaults->boolean(kConsentKey), true);
    EXPECT_EQ(defaults->keys(), std::vector<std::string>{kConsentKey});
    EXPECT_TRUE(store.hasConsent(kID, "any digest"));
    EXPECT_FALSE(store.hasConsent("com.example", std::nullopt));

    store.revokeConsent(kID);
    EXPECT_TRUE(defaults->keys().empty()) << "revoking removes the key";
    EXPECT_FALSE(store.hasConsent(kID, std::nullopt));

    defaults->set(kConsentKey, false);
    EXPECT_FALSE(store.hasConsent(kID, std::nullopt));
    defaults->set(kConsentKey, "true");
    EXPECT_FALSE(store.hasConsent(kID, std::nullopt)) << "a text is not a consent";
}

class DigestAwareConsentTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    std::shared_ptr<PersistentConsentStore> persistent =
        std::make_shared<PersistentConsentStore>(defaults);
    DigestAwareConsentStore store{persistent, defaults};
};

TEST_F(DigestAwareConsentTest, PinDecisions) {
    struct Case {
        const char* name;
        bool consent;
        std::optional<std::string> pin;
        std::optional<std::string> asked;
        bool expected;
        bool consentAfter;
        std::optional<std::string> pinAfter;
    };
    const std::vector<Case> cases{
        {"no consent, matching pin", false, "d1", "d1", false, false, "d1"},
        {"no consent, no digest", false, "d1", std::nullopt, false, false, "d1"},
        {"absent digest answers the consent", true, "d1", std::nullopt, true, true, "d1"},
        {"absent digest, no pin", true, std::nullopt, std::nullopt, true, true, std::nullopt},
        {"equal digest", true, "d1", "d1", true, true, "d1"},
        {"different digest revokes and unpins", true, "d1", "d2", false, false, std::nullopt},
        {"digest differing in case", true, "abc", "ABC", false, false, std::nullopt},
        {"consent without pin, digest asked", true, std::nullopt, "d1", false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        defaults->removeAll();
        if (c.consent) {
            defaults->set(kConsentKey, true);
        }
        if (c.pin) {
            defaults->set(kPinKey, *c.pin);
        }
        EXPECT_EQ(store.hasConsent(kID, c.asked), c.expected) << c.name;
        EXPECT_EQ(defaults->boolean(kConsentKey).value_or(false), c.consentAfter) << c.name;
        EXPECT_EQ(defaults->string(kPinKey), c.pinAfter) << c.name;
    }
}

TEST_F(DigestAwareConsentTest, GrantingPinsAndRevokingUnpins) {
    EXPECT_EQ(DigestAwareConsentStore::pinKey(kID), kPinKey);
    store.grantConsent(kID, "sha-1");
    EXPECT_EQ(defaults->string(kPinKey), "sha-1");
    EXPECT_EQ(defaults->boolean(kConsentKey), true);
    EXPECT_TRUE(store.hasConsent(kID, "sha-1"));

    store.grantConsent(kID);
    EXPECT_EQ(defaults->string(kPinKey), "sha-1") << "a grant without digest keeps the pin";

    store.grantConsent(kID, "sha-2");
    EXPECT_FALSE(store.hasConsent(kID, "sha-1")) << "the newer pin decides";
    EXPECT_TRUE(defaults->keys().empty()) << "the stale image revoked consent and pin";

    store.grantConsent(kID, "sha-3");
    store.revokeConsent(kID);
    EXPECT_TRUE(defaults->keys().empty());
    EXPECT_FALSE(store.hasConsent(kID, std::nullopt));

    EXPECT_THROW(DigestAwareConsentStore(nullptr, defaults), std::invalid_argument);
    EXPECT_THROW(DigestAwareConsentStore(persistent, nullptr), std::invalid_argument);
}

TEST_F(DigestAwareConsentTest, BelongsToTheMainThread) {
    platform::markMainThread();
    test_support::RecordedMainThreadViolations violations;
    std::thread([&] {
        store.hasConsent(kID, std::nullopt);
        store.grantConsent(kID);
        store.grantConsent(kID, "d");
        store.revokeConsent(kID);
    }).join();
    EXPECT_EQ(violations.places(),
              (std::vector<std::string>{"DigestAwareConsentStore.hasConsent",
                                        "DigestAwareConsentStore.grantConsent",
                                        "DigestAwareConsentStore.grantConsent",
                                        "DigestAwareConsentStore.revokeConsent"}));
}

TEST(PersistentQuarantineStore, RecordsReadFromEitherHalf) {
    auto defaults = std::make_shared<InMemoryUserDefaults>();
    PersistentQuarantineStore store(defaults);
    EXPECT_EQ(PersistentQuarantineStore::crashesKey(kID), kCrashesKey);
    EXPECT_EQ(PersistentQuarantineStore::quarantinedKey(kID), kQuarantinedKey);

    struct Case {
        const char* name;
        std::optional<platform::DefaultsValue> crashes;
        std::optional<platform::DefaultsValue> quarantined;
        std::optional<QuarantineRecord> expected;
    };
    const std::vector<Case> cases{
        {"neither key", std::nullopt, std::nullopt, std::nullopt},
        {"both keys", std::int64_t{3}, true, QuarantineRecord{3, true}},
        {"only the flag", std::nullopt, true, QuarantineRecord{0, true}},
        {"only the count", std::int64_t{2}, std::nullopt, QuarantineRecord{2, false}},
        {"count of another kind", std::string("4"), false, QuarantineRecord{0, false}},
        {"flag of another kind", std::nullopt, std::int64_t{1}, QuarantineRecord{0, false}},
    };
    for (const auto& c : cases) {
        defaults->removeAll();
        if (c.crashes) {
            defaults->setValue(kCrashesKey, *c.crashes);
        }
        if (c.quarantined) {
            defaults->setValue(kQuarantinedKey, *c.quarantined);
        }
        EXPECT_EQ(store.record(kID), c.expected) << c.name;
    }

    defaults->removeAll();
    store.setRecord({7, true}, kID);
    EXPECT_EQ(defaults->int64(kCrashesKey), 7);
    EXPECT_EQ(defaults->boolean(kQuarantinedKey), true);
    store.setRecord({0, false}, kID);
    EXPECT_EQ(store.record(kID), (QuarantineRecord{0, false}))
        << "a record of nothing is still a record";
    store.clearRecord(kID);
    EXPECT_TRUE(defaults->keys().empty());
    EXPECT_EQ(store.record(kID), std::nullopt);
}

TEST(PersistentQuarantineStore, QuarantineOutlastsTheStoreInMemory) {
    auto defaults = std::make_shared<InMemoryUserDefaults>();
    {
        QuarantineLedger ledger(3, std::make_shared<PersistentQuarantineStore>(defaults));
        for (int i = 0; i < 3; ++i) {
            ledger.recordFailure(kID);
        }
        EXPECT_FALSE(ledger.isQuarantined(kID));
    }
    QuarantineLedger later(3, std::make_shared<PersistentQuarantineStore>(defaults));
    EXPECT_FALSE(later.isQuarantined(kID));
    later.recordFailure(kID);
    EXPECT_TRUE(later.isQuarantined(kID)) << "the count went on from 3, so this was the fourth";
}

TEST(PersistentQuarantineStore, TrustOutlastsTheProgramInASuiteFile) {
    ScratchFolder scratch;
    {
        auto defaults = std::make_shared<platform::JsonFileUserDefaults>(scratch.path(), "trust");
        QuarantineLedger ledger(3, std::make_shared<PersistentQuarantineStore>(defaults));
        ledger.recordFailure(kID);
        ledger.recordFailure(kID);
        ledger.quarantine("com.example.other");
        DigestAwareConsentStore consent(std::make_shared<PersistentConsentStore>(defaults),
                                        defaults);
        consent.grantConsent(kID, "sha-1");
    }
    // Another defaults object reads the file afresh, as the next launch would.
    auto defaults = std::make_shared<platform::JsonFileUserDefaults>(scratch.path(), "trust");
    auto store = std::make_shared<PersistentQuarantineStore>(defaults);
    EXPECT_EQ(store->record(kID), (QuarantineRecord{2, false}));
    QuarantineLedger ledger(3, store);
    EXPECT_TRUE(ledger.isQuarantined("com.example.other"));
    ledger.recordFailure(kID);
    EXPECT_FALSE(ledger.isQuarantined(kID));
    ledger.recordFailure(kID);
    EXPECT_TRUE(ledger.isQuarantined(kID));

    DigestAwareConsentStore consent(std::make_shared<PersistentConsentStore>(defaults), defaults);
    EXPECT_TRUE(consent.hasConsent(kID, "sha-1"));
    EXPECT_FALSE(consent.hasConsent(kID, "sha-2"));

    auto reread = std::make_shared<platform::JsonFileUserDefaults>(scratch.path(), "trust");
    EXPECT_EQ(PersistentQuarantineStore(reread).record(kID), (QuarantineRecord{4, true}));
    EXPECT_FALSE(PersistentConsentStore(reread).hasConsent(kID, std::nullopt))
        << "the revocation was saved too";
    EXPECT_FALSE(reread->contains(kPinKey));
}

TEST(TrustStores, NeverThrowWhenDefaultsCannotChange) {
    auto unsavable = std::make_shared<UnsavableDefaults>();
    unsavable->inner.set(kConsentKey, true);
    unsavable->inner.set(kPinKey, "sha-1");

    PersistentConsentStore persistent(unsavable);
    EXPECT_NO_THROW(persistent.grantConsent("com.example.new"));
    EXPECT_FALSE(persistent.hasConsent("com.example.new", std::nullopt));
    EXPECT_NO_THROW(persistent.revokeConsent(kID));

    DigestAwareConsentStore digestAware(std::make_shared<PersistentConsentStore>(unsavable),
                                        unsavable);
    bool answer = true;
    EXPECT_NO_THROW(answer = digestAware.hasConsent(kID, "sha-2"));
    EXPECT_FALSE(answer) << "a changed image is refused even when the revocation cannot be saved";
    EXPECT_NO_THROW(digestAware.grantConsent("com.example.new", "sha-9"));
    EXPECT_FALSE(digestAware.hasConsent("com.example.new", "sha-9"));

    QuarantineLedger ledger(3, std::make_shared<PersistentQuarantineStore>(unsavable));
    EXPECT_NO_THROW(ledger.recordFailure(kID));
    EXPECT_NO_THROW(ledger.clear(kID));

    // An identifier the defaults refuse as a key (not UTF-8) is dropped the same way.
    auto defaults = std::make_shared<InMemoryUserDefaults>();
    PersistentConsentStore store(defaults);
    EXPECT_NO_THROW(store.grantConsent("bad\xff"));
    EXPECT_TRUE(defaults->keys().empty());
    QuarantineLedger refused(3, std::make_shared<PersistentQuarantineStore>(defaults));
    EXPECT_NO_THROW(refused.recordFailure("bad\xff"));
    EXPECT_TRUE(defaults->keys().empty());

    EXPECT_THROW(PersistentConsentStore(nullptr), std::invalid_argument);
    EXPECT_THROW(PersistentQuarantineStore(nullptr), std::invalid_argument);
}

} // namespace
} // namespace vorlane

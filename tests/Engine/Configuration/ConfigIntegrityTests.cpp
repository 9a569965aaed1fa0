// The lockfile identifier check: which referenced extension a lockfile lacks first.
#include "Engine/Configuration/ConfigIntegrity.h"

#include "tests/Engine/Configuration/ConfigSnapshotFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace vorlane::testing;

Lockfile lockfileOf(const std::vector<std::string>& ids) {
    Lockfile lockfile;
    for (const auto& id : ids) {
        lockfile.extensions.push_back({id, {1, 0, 0}, ExtensionSource::bundled(), "A"});
    }
    return lockfile;
}

std::string describe(const ConfigIntegrity& result) {
    if (const auto* missing = result.as<ConfigIntegrity::MissingID>()) {
        return "missingID(" + missing->id + ")";
    }
    return "ok";
}

TEST(ConfigIntegrity, NamesTheFirstReferencedIdentifierTheLockfileLacks) {
    const auto snapshot =
        snapshotOf(flex, tower, chromeID, {"src.apps", "src.trash"}, {"ext.focus"});
    // Precomposed and decomposed spellings of one name: identifiers are exact texts.
    const std::string precomposed = "com.example.caf\xC3\xA9";
    const std::string decomposed = "com.example.cafe\xCC\x81";
    const struct {
        const char* what;
        ConfigSnapshot snapshot;
        Lockfile lockfile;
        ConfigIntegrity expected;
    } rows[] = {
        {"everything listed", snapshot,
         lockfileOf({"src.trash", "src.apps", chromeID, tower, flex}), ConfigIntegrity::ok()},
        {"strategies come before sources", snapshot, lockfileOf({flex, tower, "src.apps"}),
         ConfigIntegrity::missingID(chromeID)},
        {"empty lockfile names the layout manager", snapshot, Lockfile{},
         ConfigIntegrity::missingID(flex)},
        {"expansion before chrome", snapshot, lockfileOf({flex, "src.apps", "src.trash"}),
         ConfigIntegrity::missingID(tower)},
        {"sources in list order", snapshot, lockfileOf({flex, tower, chromeID}),
         ConfigIntegrity::missingID("src.apps")},
        {"a later source", snapshot, lockfileOf({flex, tower, chromeID, "src.apps"}),
         ConfigIntegrity::missingID("src.trash")},
        {"extension settings are not dependencies", snapshot,
         lockfileOf({flex, tower, chromeID, "src.apps", "src.trash"}), ConfigIntegrity::ok()},
        {"no sources", snapshotOf(flex, tower, chromeID, {}), lockfileOf({chromeID, flex, tower}),
         ConfigIntegrity::ok()},
        {"identifiers differing in case do not match", snapshotOf(flex, tower, chromeID, {}),
         lockfileOf({flex, tower, "App.vorlane.chrome"}), ConfigIntegrity::missingID(chromeID)},
        {"canonically equal spellings do not match",
         snapshotOf(flex, tower, chromeID, {precomposed}),
         lockfileOf({flex, tower, chromeID, decomposed}), ConfigIntegrity::missingID(precomposed)},
        {"duplicate lockfile entries and extra entries are harmless",
         snapshotOf(flex, tower, chromeID, {flex}),
         lockfileOf({flex, flex, tower, chromeID, "unused"}), ConfigIntegrity::ok()},
    };
    for (const auto& row : rows) {
        const auto result = ConfigIntegrity::check(row.snapshot, row.lockfile);
        EXPECT_EQ(result, row.expected) << row.what << ": got " << describe(result);
    }
}

TEST(ConfigIntegrity, IgnoresVersionsSourcesAndTrustClasses) {
    const auto snapshot = snapshotOf(flex, tower, chromeID, {"src"});
    const Lockfile odd{{
        {flex, {0, 0, 0}, ExtensionSource::url("https://example.com"), "C"},
        {tower, {99, 1, 1}, ExtensionSource::store("S"), ""},
        {chromeID, {-1, -1, -1}, ExtensionSource::bundled(), "Z"},
        {"src", {1, 0, 0}, ExtensionSource::bundled(), "B"},
    }};
    EXPECT_EQ(ConfigIntegrity::check(snapshot, odd), ConfigIntegrity::ok());
}

TEST(ConfigIntegrity, EqualOnlyForTheSameCaseAndIdentifier) {
    EXPECT_EQ(ConfigIntegrity::ok(), ConfigIntegrity::ok());
    EXPECT_EQ(ConfigIntegrity::missingID("a"), ConfigIntegrity::missingID("a"));
    EXPECT_NE(ConfigIntegrity::missingID("a"), ConfigIntegrity::missingID("b"));
    EXPECT_NE(ConfigIntegrity::missingID(""), ConfigIntegrity::ok());
}

} // namespace
} // namespace vorlane

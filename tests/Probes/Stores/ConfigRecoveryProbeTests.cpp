// The recovery probe's fixtures and readings: the marker of stored bytes, the refused bytes, the
// versions that decode but do not apply or that an older build retained, the copy of the user's
// configuration, where a moved-aside file lies and the texts of its details.
#include "Probes/Stores/ConfigRecoveryProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

namespace vorlane::probes {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The first shipped preset as its own file, with the item size given.
Bytes shippedWithItemSize(double itemSize) {
    PresetEnvelope envelope = FlagshipPresets::berth();
    envelope.config.chrome.itemSize = itemSize;
    return PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
}

nlohmann::json parsed(const Bytes& bytes) {
    return nlohmann::json::parse(bytes);
}

TEST(ConfigRecoveryProbe, TheMarkerIsTheRoundedItemSizeOfBytesThatDecode) {
    const struct {
        Bytes bytes;
        std::optional<int> marker;
    } cases[] = {
        {shippedWithItemSize(43.0), 43},
        {shippedWithItemSize(40.5), 41},
        {shippedWithItemSize(40.49), 40},
        {bytesOf("{ this build cannot read this }"), std::nullopt},
        {bytesOf(""), std::nullopt},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(configurationBytesMarker(entry.bytes), entry.marker)
            << std::string(entry.bytes.begin(), entry.bytes.end()).substr(0, 40);
    }
}

TEST(ConfigRecoveryProbe, TrailingCharactersAreDroppedByCharacterNotByte) {
    const struct {
        std::size_t count;
        std::string text;
        std::string expected;
    } cases[] = {
        {2, "abcd", "ab"},
        {4, "abcd", ""},
        {24, "short", ""},
        // "é" and "€" are one character each, two and three bytes long.
        {2, "ab\xC3\xA9\xE2\x82\xAC", "ab"},
        {1, "ab\xC3\xA9\xE2\x82\xAC", "ab\xC3\xA9"},
        {0, "abc", "abc"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(dropTrailingCharacters(entry.count, entry.text), entry.expected)
            << entry.text << " less " << entry.count;
    }
}

TEST(ConfigRecoveryProbe, RefusedBytesAreTheConfigurationLessItsTailAndDoNotDecode) {
    const Bytes user = shippedWithItemSize(40.0);
    const Bytes refused = refusedConfigurationBytes(user);
    ASSERT_EQ(refused.size(), user.size() - 24); // the shipped file is plain ASCII
    EXPECT_TRUE(std::equal(refused.begin(), refused.end(), user.begin()));
    EXPECT_EQ(configurationBytesMarker(refused), std::nullopt);
    // Text that is no UTF-8 counts as "{}", which has fewer than 24 characters.
    EXPECT_TRUE(refusedConfigurationBytes(Bytes{'{', 0xFF, 0xFE, '}'}).empty());
}

TEST(ConfigRecoveryProbe, IdentityEntriesAreCountedFromTheThreeListsInsideTheConfiguration) {
    const struct {
        std::string json;
        int count;
    } cases[] = {
        {R"({"config":{"overrides":[{},{}],"membershipOverrides":[{}],"renderOverrides":[]}})", 3},
        {R"({"config":{"overrides":{"a":1},"renderOverrides":[{}]}})", 1},
        {R"({"config":{}})", 0},
        {R"({"overrides":[{}]})", 0},
        {R"({"config":[{"overrides":[{}]}]})", 0},
        {"not json", 0},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(identityEntryCount(bytesOf(entry.json)), entry.count) << entry.json;
    }
    EXPECT_EQ(identityEntryCount(shippedWithItemSize(40.0)), 0);
}

TEST(ConfigRecoveryProbe, TheInapplicableVersionDecodesAndIsRefusedOnImport) {
    const Bytes head = shippedWithItemSize(43.0);
    ASSERT_NO_THROW((void)PresetEnvelopeIO::importPreset(head, BundledPalette()));
    const auto fixture = makeInapplicableVersionBytes(head);
    ASSERT_TRUE(fixture);
    EXPECT_EQ(configurationBytesMarker(*fixture), 43);
    EXPECT_ANY_THROW((void)PresetEnvelopeIO::importPreset(*fixture, BundledPalette()));
    const auto extensions = parsed(*fixture)["lockfile"]["extensions"];
    EXPECT_EQ(extensions.size(), parsed(head)["lockfile"]["extensions"].size() + 1);
    EXPECT_EQ(extensions.back(), extensions.front());

    for (const std::string json :
         {R"({"lockfile":{"extensions":[]}})", R"({"lockfile":{}})", R"({"config":{}})", "[1]"}) {
        EXPECT_FALSE(makeInapplicableVersionBytes(bytesOf(json))) << json;
    }
}

TEST(ConfigRecoveryProbe, TheLegacyVersionIsAnOlderFormatWithOneOverrideThatStillApplies) {
    const Bytes current = shippedWithItemSize(43.0);
    const auto legacy = makeLegacyRetainedVersionBytes(current);
    ASSERT_TRUE(legacy);
    EXPECT_EQ(identityEntryCount(*legacy), 1);
    EXPECT_EQ(PresetEnvelopeIO::probeFormatVersion(*legacy),
              PresetEnvelope::currentFormatVersion - 1);
    EXPECT_NO_THROW((void)PresetEnvelopeIO::importPreset(*legacy, BundledPalette()));
    EXPECT_FALSE(makeLegacyRetainedVersionBytes(bytesOf(R"({"meta":{}})")));
}

TEST(ConfigRecoveryProbe, TheProbesCopyNeverCarriesOneOfItsMarkers) {
    const struct {
        double itemSize;
        int marker;
        bool unchanged;
    } cases[] = {
        {39.0, neutralRecoveryMarker, false},
        {41.0, neutralRecoveryMarker, false},
        {42.6, neutralRecoveryMarker, false},
        {40.0, 40, true},
        {44.0, 44, true},
    };
    for (const auto& entry : cases) {
        const Bytes user = shippedWithItemSize(entry.itemSize);
        const Bytes copy = probeConfigurationCopy(user);
        EXPECT_EQ(configurationBytesMarker(copy), entry.marker) << entry.itemSize;
        EXPECT_EQ(copy == user, entry.unchanged) << entry.itemSize;
    }
    const Bytes unreadable = bytesOf("{ broken");
    EXPECT_EQ(probeConfigurationCopy(unreadable), unreadable);
}

TEST(ConfigRecoveryProbe, AMovedAsideFileIsFoundWhereItsReportPutIt) {
    const std::filesystem::path config = "/scratch/scene/config.vorlanepreset";
    const auto report = [](std::filesystem::path file, bool preserved) {
        StoreDamage damage;
        damage.storeKey = "bar-config";
        damage.fileURL = std::move(file);
        damage.wasPreserved = preserved;
        return damage;
    };
    const struct {
        std::vector<StoreDamage> reports;
        std::filesystem::path expected;
    } cases[] = {
        {{}, config},
        {{report("/scratch/scene/config (unreadable).vorlanepreset", true)},
         "/scratch/scene/config (unreadable).vorlanepreset"},
        {{report("/scratch/scene/state (unreadable).json", true),
          report("/scratch/scene/config (unreadable) 2.vorlanepreset", true)},
         "/scratch/scene/config (unreadable) 2.vorlanepreset"},
        // Left in place, or another scene's file of the same name.
        {{report(config, false)}, config},
        {{report("/scratch/other/config (unreadable).vorlanepreset", true)}, config},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(currentStoredLocation(config, entry.reports), entry.expected)
            << entry.reports.size();
    }
}

TEST(ConfigRecoveryProbe, TheConfigurationPathIsDescribedAgainstTheRefusedBytes) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vorlane-recovery-path-" + platform::makeUuidString());
    std::filesystem::create_directories(folder);
    const auto file = folder / "config.vorlanepreset";
    const Bytes refused = bytesOf("{\"config\":");
    EXPECT_EQ(describeConfigurationPath(file, refused),
              "nothing is at the configuration path at all");
    platform::writeFileAtomically(file, std::span<const std::uint8_t>(refused));
    EXPECT_EQ(describeConfigurationPath(file, refused),
              "10 bytes, byte-identical, at the name the user knows");
    platform::writeFileAtomically(file, std::string_view("{}"));
    EXPECT_EQ(describeConfigurationPath(file, refused),
              "the file changed: 10 bytes refused, 2 bytes now");
    std::filesystem::remove_all(folder);
}

TEST(ConfigRecoveryProbe, OutcomesCountsAndLinesReadAsTheirDetailsShowThem) {
    using Outcome = ConfigRecoveryPolicy::Outcome;
    HistoryEntry entry;
    entry.filename = "20261220T000000000Z-000001-automatic-abcdef12.vorlanepreset";
    EXPECT_EQ(recoveryOutcomeText(Outcome::recovered(entry)), "recovered(" + entry.filename + ")");
    EXPECT_EQ(recoveryOutcomeText(Outcome::declined(true)),
              "declined(retainedVersionAvailable: true)");
    EXPECT_EQ(recoveryOutcomeText(Outcome::declined(false)),
              "declined(retainedVersionAvailable: false)");
    EXPECT_EQ(recoveryOutcomeText(Outcome::nothingLost()), "nothingLost");
    EXPECT_EQ(recoveryOutcomeText(Outcome::noUsableVersion()), "noUsableVersion");
    EXPECT_EQ(describeArrangementCounts({1, 2, 3, 4}), "groups=1 pins=2 memberships=3 looks=4");
    EXPECT_EQ(arrayText({}), "[]");
    EXPECT_EQ(arrayText({"a", "b c"}), "[\"a\", \"b c\"]");
}

} // namespace
} // namespace vorlane::probes

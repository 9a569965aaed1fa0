// The future format guard's own logic: how a file is made to look written by a newer build, when
// a file counts as having survived (a file whose write could not be read back shows nothing), the
// refusal the criterion reads, and the asset folder compared by content rather than by count.
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Versions/FutureFormatGuardProbe.h"

#include "Hosting/Stores/StoreDamage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace vorlane::probes {
namespace {

nlohmann::json parsed(const std::vector<std::uint8_t>& bytes) {
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

TEST(FutureFormatGuardProbe, TheNewerFormatChangesTheVersionAndNothingElse) {
    const auto source = makeUTF8Data(
        R"({"config":{"chrome":{"itemSize":44.0}},"formatVersion":7,"meta":{"name":"Berth"}})");
    const auto bumped = withFormatVersion(source, futureFormatVersion);
    ASSERT_TRUE(bumped.bytes);
    EXPECT_FALSE(bumped.failure);
    nlohmann::json expected = parsed(source);
    expected["formatVersion"] = 8;
    EXPECT_EQ(parsed(*bumped.bytes), expected);
    EXPECT_TRUE(parsed(*bumped.bytes)["formatVersion"].is_number_integer());

    // An object that never had a version gets one.
    const auto added = withFormatVersion(makeUTF8Data(R"({"groups":[]})"), futureFormatVersion);
    ASSERT_TRUE(added.bytes);
    EXPECT_EQ(parsed(*added.bytes), nlohmann::json::parse(R"({"formatVersion":8,"groups":[]})"));
}

TEST(FutureFormatGuardProbe, WhatIsNotAJsonObjectIsRefusedAsTheFixtureFailure) {
    for (const char* text : {"[1,2]", "\"text\"", "7", "{\"formatVersion\": 7,", ""}) {
        SCOPED_TRACE(text);
        const auto bumped = withFormatVersion(makeUTF8Data(text), futureFormatVersion);
        EXPECT_FALSE(bumped.bytes);
        EXPECT_EQ(bumped.failure, BumpedFormat::Failure::notAnObject);
    }
}

TEST(FutureFormatGuardProbe, AFileSurvivesOnlyWithTheSameBytesAndAMissingWriteMeasuresNothing) {
    const FileBytes written = makeUTF8Data("abcdef");
    const struct {
        const char* name;
        FileBytes kept;
        FileBytes now;
        Survival survival;
        std::string detail;
    } cases[] = {
        {"same bytes", written, makeUTF8Data("abcdef"), Survival::unchanged, "bytes=6"},
        {"rewritten to the same length", written, makeUTF8Data("abcdeg"), Survival::changed,
         "bytes=6"},
        {"rewritten longer", written, makeUTF8Data("abcdefgh"), Survival::changed, "bytes=8"},
        {"emptied", written, makeUTF8Data(""), Survival::changed, "bytes=0"},
        {"gone", written, std::nullopt, Survival::changed, "bytes=gone"},
        {"never written, still absent", std::nullopt, std::nullopt, Survival::unmeasurable,
         "bytes=gone"},
        {"never written, something there now", std::nullopt, makeUTF8Data("x"),
         Survival::unmeasurable, "bytes=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(survival(c.kept, c.now), c.survival);
        EXPECT_EQ(byteCountDetail(c.now), c.detail);
    }
}

StoreDamage damage(std::string key, std::string refusal) {
    StoreDamage report;
    report.storeKey = std::move(key);
    report.refusal = std::move(refusal);
    return report;
}

TEST(FutureFormatGuardProbe, TheRefusalIsTheFirstConfigurationReportsAndMustNameTheBuild) {
    const std::string build = "The file was written by a different build of Vorlane than this one.";
    const std::string shape = "The file is not in a shape this build of Vorlane can read.";
    const struct {
        const char* name;
        std::vector<StoreDamage> reports;
        bool names;
        std::string detail;
    } cases[] = {
        {"no report at all", {}, false, "no report"},
        {"only the state store's", {damage("bar-state", build)}, false, "no report"},
        {"the configuration's, by version",
         {damage("bar-state", shape), damage("bar-config", build)},
         true,
         build},
        {"the configuration's, by shape", {damage("bar-config", shape)}, false, shape},
        {"a later report does not count",
         {damage("bar-config", shape), damage("bar-config", build)},
         false,
         shape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reading = configurationRefusal(c.reports);
        EXPECT_EQ(reading.namesTheBuild, c.names);
        EXPECT_EQ(reading.detail, c.detail);
    }
}

FolderFingerprint folderOf(std::vector<FingerprintEntry> entries) {
    FolderFingerprint fingerprint;
    fingerprint.present = true;
    fingerprint.entries = std::move(entries);
    return fingerprint;
}

TEST(FutureFormatGuardProbe, TheAssetFolderMustHoldTheSameFilesNotJustAsMany) {
    const auto before = folderOf({{"a.png", 4, "aa"}, {"b.mp4", 9, "bb"}});
    const struct {
        const char* name;
        FolderFingerprint after;
        bool untouched;
        std::string detailStart;
    } cases[] = {
        {"as it was", before, true, "before=2 after=2"},
        {"one file swapped for another", folderOf({{"a.png", 4, "aa"}, {"c.png", 9, "bb"}}), false,
         "before=2 after=2 "},
        {"one file rewritten in place", folderOf({{"a.png", 4, "ab"}, {"b.mp4", 9, "bb"}}), false,
         "before=2 after=2 "},
        {"one file added", folderOf({{"a.png", 4, "aa"}, {"b.mp4", 9, "bb"}, {"d", 1, "dd"}}),
         false, "before=2 after=3 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reading = assetFolderReading(before, c.after);
        EXPECT_EQ(reading.untouched, c.untouched);
        EXPECT_TRUE(reading.detail.starts_with(c.detailStart)) << reading.detail;
        if (!c.untouched) {
            EXPECT_GT(reading.detail.size(), c.detailStart.size()) << "names the difference";
        }
    }
}

} // namespace
} // namespace vorlane::probes

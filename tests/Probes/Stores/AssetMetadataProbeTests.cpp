// The metadata probe's own sidecar and its leak check: the sidecar reads back as the store reads
// sidecars, with exactly the four values the probe later looks for, its only whitespace the line
// feed and space before "credits"; a value is a leak wherever it appears in either stored file.
#include "Probes/Stores/AssetMetadataProbe.h"

#include "Hosting/Stores/AssetStore.h"
#include "Platform/Json/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace vorlane::probes {
namespace {

TEST(AssetMetadataProbe, TheReadableSidecarReadsBackAsItsFourValues) {
    const std::string text = readableSidecarText();
    const auto document = nlohmann::json::parse(text);
    AssetMetadata metadata;
    fromJson(platform::JsonReader(document), metadata);
    const auto& values = readableSidecarValues();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(metadata.author, values[0]);
    EXPECT_EQ(metadata.sourceURL, values[1]);
    EXPECT_EQ(metadata.credits, values[2]);
    EXPECT_EQ(metadata.description, values[3]);
    EXPECT_EQ(metadata.credits, "Studio X");
    EXPECT_TRUE(values[1].starts_with("https://example."));

    // Outside the values, the only whitespace is the line feed and the space before "credits".
    std::string skeleton = text;
    for (const auto& value : values) {
        skeleton.replace(skeleton.find(value), value.size(), "V");
    }
    EXPECT_EQ(skeleton,
              "{\"author\":\"V\",\"sourceURL\":\"V\",\n \"credits\":\"V\",\"description\":"
              "\"V\"}");
}

TEST(AssetMetadataProbe, AValueLeaksWhereverEitherStoredFileCarriesIt) {
    const std::vector<std::string> values = {"Ann Example", "https://example.org/x", "Studio X",
                                             "A clip."};
    const struct {
        std::string config;
        std::string state;
        std::vector<std::string> leaks;
    } cases[] = {
        {"", "", {}},
        {"{\"bar\":{\"material\":\"image\"}}", "{\"groups\":[]}", {}},
        {"{\"credit\":\"Studio Y\"}", "", {}},
        {"...Studio X...", "", {"Studio X"}},
        {"", "{\"note\":\"A clip.\"}", {"A clip."}},
        // Found in either file, reported once each and in the values' order.
        {"A clip. https://example.org/x",
         "Ann Example A clip.",
         {"Ann Example", "https://example.org/x", "A clip."}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(leakedValues(values, entry.config, entry.state), entry.leaks)
            << entry.config << " | " << entry.state;
    }
    EXPECT_EQ(quotedList({"Studio X", "A clip."}), "[\"Studio X\", \"A clip.\"]");
    EXPECT_EQ(quotedList({}), "[]");
}

} // namespace
} // namespace vorlane::probes

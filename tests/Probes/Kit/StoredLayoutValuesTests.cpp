// The stored layout values as the file holds them: configuration, layout manager, settings,
// values, read from a loose object or a package's configuration entry; the schema version only in
// its integer form; and the rewriter changing only the values it is told to, also for a package,
// whose result is a loose object.
#include "Probes/Kit/StoredLayoutValues.h"

#include "Engine/Configuration/PresetPackage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

const std::string stored =
    R"({"formatVersion":7,"meta":{"name":"m"},"config":{"chrome":{"itemSize":40.5},)"
    R"("layoutManager":{"id":"flex","settings":{"values":{"placementSchemaVersion":{"int":{"_0":1}},)"
    R"("sectionOrder":{"string":{"_0":"[\"primary\"]"}}}}}}})";

TEST(StoredLayoutValues, ReadsTheValuesAndTheVersionOfEachShape) {
    struct Case {
        const char* name;
        std::string text;
        bool hasValues;
        std::optional<std::int64_t> version;
    };
    const std::vector<Case> cases = {
        {"stored", stored, true, 1},
        {"no version",
         R"({"config":{"layoutManager":{"settings":{"values":{"sectionOrder":{}}}}}})", true,
         std::nullopt},
        {"empty values", R"({"config":{"layoutManager":{"settings":{"values":{}}}}})", true,
         std::nullopt},
        {"bare number",
         R"({"config":{"layoutManager":{"settings":{"values":{"placementSchemaVersion":2}}}}})",
         true, std::nullopt},
        {"text in the slot",
         R"({"config":{"layoutManager":{"settings":{"values":{"placementSchemaVersion":{"int":{"_0":"2"}}}}}}})",
         true, std::nullopt},
        {"values not an object", R"({"config":{"layoutManager":{"settings":{"values":[]}}}})",
         false, std::nullopt},
        {"no settings", R"({"config":{"layoutManager":{}}})", false, std::nullopt},
        {"not an object", "[1]", false, std::nullopt},
        {"not JSON", "placementSchemaVersion", false, std::nullopt},
    };
    for (const auto& each : cases) {
        const auto bytes = bytesOf(each.text);
        EXPECT_EQ(storedLayoutValues(bytes).has_value(), each.hasValues) << each.name;
        EXPECT_EQ(storedPlacementSchemaVersion(bytes), each.version) << each.name;
    }
}

TEST(StoredLayoutValues, ReadsAPackagesConfigurationEntry) {
    const auto package = PresetPackage::write(bytesOf(stored));
    EXPECT_EQ(storedPlacementSchemaVersion(package), 1);
    const auto values = storedLayoutValues(package);
    ASSERT_TRUE(values);
    EXPECT_TRUE(values->contains("sectionOrder"));
}

TEST(StoredLayoutValuesRewriter, ChangesOnlyTheValuesItIsTold) {
    const auto source = nlohmann::json::parse(stored);
    for (const auto& input : {bytesOf(stored), PresetPackage::write(bytesOf(stored))}) {
        const auto rewritten = rewritingLayoutValues(input, [](nlohmann::json& values) {
            values["placementSchemaVersion"] = {{"int", {{"_0", 2}}}};
            values.erase("sectionOrder");
        });
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(storedPlacementSchemaVersion(*rewritten), 2);
        auto document = nlohmann::json::parse(rewritten->begin(), rewritten->end());
        EXPECT_FALSE(
            document["config"]["layoutManager"]["settings"]["values"].contains("sectionOrder"));
        // Every value outside the changed ones is as it was.
        auto expected = source;
        expected["config"]["layoutManager"]["settings"]["values"] =
            document["config"]["layoutManager"]["settings"]["values"];
        EXPECT_EQ(document, expected);
    }
    const auto empty = bytesOf(R"({"config":{"layoutManager":{"settings":{"values":{}}}}})");
    const auto added = rewritingLayoutValues(empty, [](nlohmann::json& values) {
        values["sectionOrder"] = {{"string", {{"_0", "[]"}}}};
    });
    ASSERT_TRUE(added);
    EXPECT_TRUE(storedLayoutValues(*added)->contains("sectionOrder"));
    EXPECT_FALSE(rewritingLayoutValues(bytesOf("[1]"), [](nlohmann::json&) {}));
}

} // namespace
} // namespace vorlane::probes

// The legacy pin import probe's readings of configuration bytes (loose and packaged), the
// above-target fixture it derives, and the verdict over its five readings.
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Versions/LegacyPinImportProbe.h"

#include "Probes/Kit/StoredLayoutValues.h"

#include "Engine/Configuration/PresetPackage.h"
#include "Engine/Configuration/PresetRefusal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A configuration whose layout manager's values are `values` (raw JSON text).
Bytes configurationWith(const std::string& values) {
    return makeUTF8Data(R"({"formatVersion":7,"config":{"chrome":{"itemSize":42.0},)"
                        R"("layoutManager":{"id":"app.vorlane.layout.flex","settings":{"values":)" +
                        values + "}}}}");
}

const std::string healthyValues =
    R"({"placementSchemaVersion":{"int":{"_0":1}},"sectionOrder":{"string":{"_0":"[\"primary\"]"}}})";

TEST(LegacyPinReadings, TheMarkerIsOnlyAnIntegerAtItsStoredPath) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<std::int64_t> marker;
        bool orderPresent;
    };
    const std::vector<Case> cases = {
        {"stored at this build's version", configurationWith(healthyValues), 1, true},
        {"packaged", PresetPackage::write(configurationWith(healthyValues)), 1, true},
        {"a newer version, order of any value",
         configurationWith(R"({"placementSchemaVersion":{"int":{"_0":3}},"sectionOrder":null})"), 3,
         true},
        {"no marker, no order", configurationWith("{}"), std::nullopt, false},
        {"a double is no integer",
         configurationWith(R"({"placementSchemaVersion":{"double":{"_0":1.0}}})"), std::nullopt,
         false},
        {"a fractional number is no integer",
         configurationWith(R"({"placementSchemaVersion":{"int":{"_0":1.5}}})"), std::nullopt,
         false},
        {"a bare number is not the stored form",
         configurationWith(R"({"placementSchemaVersion":1})"), std::nullopt, false},
        {"values that are no object", configurationWith("[]"), std::nullopt, false},
        {"no settings at all",
         makeUTF8Data(R"({"config":{"layoutManager":{"id":"app.vorlane.layout.flex"}}})"),
         std::nullopt, false},
        {"no JSON", makeUTF8Data("not a configuration"), std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storedPlacementSchemaVersion(c.bytes), c.marker) << c.name;
        EXPECT_EQ(sectionOrderPresent(c.bytes), c.orderPresent) << c.name;
    }
}

TEST(LegacyPinFixture, OnlyTheMarkerIsRaisedAndAPackageGivesItsConfigurationEntry) {
    for (const auto& source : {configurationWith(healthyValues),
                               PresetPackage::write(configurationWith(healthyValues))}) {
        const auto fixture = aboveTargetFixture(source);
        ASSERT_TRUE(fixture);
        EXPECT_EQ(storedPlacementSchemaVersion(*fixture), aboveTargetMarker);
        auto expected = nlohmann::json::parse(configurationWith(healthyValues));
        expected["config"]["layoutManager"]["settings"]["values"]["placementSchemaVersion"] =
            nlohmann::json::parse(R"({"int":{"_0":3}})");
        // A loose object, whatever the source was, with everything else as it came.
        EXPECT_EQ(nlohmann::json::parse(*fixture), expected);
    }
}

TEST(LegacyPinFixture, ALayoutManagerWithoutSettingsValuesGivesNoFixture) {
    for (const auto& source :
         {makeUTF8Data(R"({"config":{"layoutManager":{"id":"app.vorlane.layout.flex"}}})"),
          makeUTF8Data(R"({"config":{"layoutManager":{"settings":{"id":"x"}}}})"),
          configurationWith("\"values as text\""), makeUTF8Data("[]"), makeUTF8Data("")}) {
        EXPECT_FALSE(aboveTargetFixture(source)) << std::string(source.begin(), source.end());
    }
}

LegacyPinReadings healed() {
    LegacyPinReadings readings;
    readings.importResult = PresetImported{};
    readings.liveMarkerBeforeImport = 1;
    readings.landedMarker = 3;
    readings.landedOrderPresent = true;
    readings.healedMarker = 1;
    readings.healedOrderPresent = false;
    return readings;
}

TEST(LegacyPinVerdict, EveryReadingMustHoldAndEachPrintsAsItWasRead) {
    struct Case {
        const char* name;
        std::function<void(LegacyPinReadings&)> change;
        bool importLeg;
        bool passed;
        std::string detail;
    };
    const std::string tail = " landedOrderPresent=true healedMarker=Optional(1) "
                             "healedOrderPresent=Optional(false)";
    const std::vector<Case> cases = {
        {"healed", [](LegacyPinReadings&) {}, true, true,
         "importResult=imported(warnings=0) liveMarkerBeforeImport=Optional(1) "
         "landedMarker=Optional(3)" +
             tail},
        {"the import rewrote the marker", [](LegacyPinReadings& r) { r.landedMarker = 1; }, false,
         false,
         "importResult=imported(warnings=0) liveMarkerBeforeImport=Optional(1) "
         "landedMarker=Optional(1)" +
             tail},
        {"the bar stored no marker before the import",
         [](LegacyPinReadings& r) { r.liveMarkerBeforeImport = std::nullopt; }, false, false,
         "importResult=imported(warnings=0) liveMarkerBeforeImport=nil "
         "landedMarker=Optional(3)" +
             tail},
        {"the relaunch kept the order", [](LegacyPinReadings& r) { r.healedOrderPresent = true; },
         true, false,
         "importResult=imported(warnings=0) liveMarkerBeforeImport=Optional(1) "
         "landedMarker=Optional(3) landedOrderPresent=true healedMarker=Optional(1) "
         "healedOrderPresent=Optional(true)"},
        {"the import dropped the order", [](LegacyPinReadings& r) { r.landedOrderPresent = false; },
         true, false,
         "importResult=imported(warnings=0) liveMarkerBeforeImport=Optional(1) "
         "landedMarker=Optional(3) landedOrderPresent=false healedMarker=Optional(1) "
         "healedOrderPresent=Optional(false)"},
        {"the final file could not be read",
         [](LegacyPinReadings& r) {
             r.healedMarker = std::nullopt;
             r.healedOrderPresent = std::nullopt;
         },
         true, false,
         "importResult=imported(warnings=0) liveMarkerBeforeImport=Optional(1) "
         "landedMarker=Optional(3) landedOrderPresent=true healedMarker=nil "
         "healedOrderPresent=nil"},
        {"a refused import",
         [](LegacyPinReadings& r) {
             r.importResult = PresetImportRefused{PresetRefusal::missingLockfileID("a.b")};
             r.landedMarker = 1;
         },
         false, false,
         "importResult=importRefused(PresetRefusal.missingLockfileID(a.b)) "
         "liveMarkerBeforeImport=Optional(1) landedMarker=Optional(1)" +
             tail},
    };
    for (const auto& c : cases) {
        auto readings = healed();
        c.change(readings);
        EXPECT_EQ(legacyPinImportLegPassed(readings), c.importLeg) << c.name;
        EXPECT_EQ(legacyPinPassed(readings), c.passed) << c.name;
        EXPECT_EQ(legacyPinDetail(readings), c.detail) << c.name;
    }
}

} // namespace
} // namespace vorlane::probes

// Extension manifests: the nine-member JSON form, strict reading with located errors for every
// kind of malformed manifest, and what reads although a later stage refuses it.
#include "Engine/Extensions/ExtensionManifest.h"

#include "tests/Engine/Extensions/DecodingSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::DecodingError;
using testing::decodeFailure;
using testing::decodeText;
using testing::roundTrip;

ExtensionManifest sampleManifest() {
    ExtensionManifest manifest;
    manifest.id = "com.example.clock";
    manifest.name = "Clock";
    manifest.summary = "Shows the time.";
    manifest.contributes = {ContributionKind::itemSource, ContributionKind::command,
                            ContributionKind::itemSource};
    manifest.minimumHostVersion = {1, 0, 0};
    manifest.version = {2, 3, 4};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", "Clock"}, {"help", "Shows the time."}};
    manifest.strings.locales = {{"de", {{"title", "Uhr"}}}, {"fr", {}}};
    manifest.icons = {{"main", ImageRef::systemSymbol("clock")}, {"alt", ImageRef::file("ab12")}};
    return manifest;
}

// The sample manifest as a document, with one member replaced or removed for each case below.
nlohmann::json sampleDocument() {
    return toJson(sampleManifest());
}

TEST(ExtensionManifestJson, WritesExactlyTheNineMembersAndReadsThemBack) {
    const auto manifest = sampleManifest();
    const auto document = toJson(manifest);
    std::vector<std::string> keys;
    for (const auto& item : document.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"contributes", "icons", "id", "minimumHostVersion", "name",
                                        "strings", "summary", "userMayDisable", "version"}));
    EXPECT_EQ(document["contributes"],
              nlohmann::json::parse(R"(["itemSource","command","itemSource"])"));
    EXPECT_EQ(document["strings"],
              nlohmann::json::parse(R"({"en":{"help":"Shows the time.","title":"Clock"},
                                        "locales":{"de":{"title":"Uhr"},"fr":{}}})"));
    EXPECT_EQ(document["icons"]["main"],
              nlohmann::json::parse(R"({"systemSymbol":{"_0":"clock"}})"));

    // Duplicated kinds and their order survive, and every field comes back equal.
    EXPECT_EQ(roundTrip(manifest), manifest);
}

TEST(ExtensionManifestJson, IgnoresMembersItDoesNotKnow) {
    auto document = sampleDocument();
    document["homepage"] = "https://example.com";
    document["strings"]["fr"] = 3;
    EXPECT_EQ(decodeText<ExtensionManifest>(document.dump()), sampleManifest());
}

TEST(ExtensionManifestJson, RefusesEveryMalformedManifestAtTheOffendingMember) {
    using Kind = DecodingError::Kind;
    struct Case {
        const char* what;
        const char* pointer;                       // JSON pointer of the member to change
        std::optional<nlohmann::json> replacement; // nullopt: remove the member
        Kind kind;
        const char* path;
    };
    const auto json = [](const char* text) { return nlohmann::json::parse(text); };
    const Case cases[] = {
        {"missing id", "/id", std::nullopt, Kind::keyNotFound, "id"},
        {"missing name", "/name", std::nullopt, Kind::keyNotFound, "name"},
        {"missing summary", "/summary", std::nullopt, Kind::keyNotFound, "summary"},
        {"missing contributes", "/contributes", std::nullopt, Kind::keyNotFound, "contributes"},
        {"missing minimum host version", "/minimumHostVersion", std::nullopt, Kind::keyNotFound,
         "minimumHostVersion"},
        {"missing version", "/version", std::nullopt, Kind::keyNotFound, "version"},
        {"missing userMayDisable", "/userMayDisable", std::nullopt, Kind::keyNotFound,
         "userMayDisable"},
        {"missing strings", "/strings", std::nullopt, Kind::keyNotFound, "strings"},
        {"missing icons", "/icons", std::nullopt, Kind::keyNotFound, "icons"},
        {"null id", "/id", json("null"), Kind::valueNotFound, "id"},
        {"numeric name", "/name", json("7"), Kind::typeMismatch, "name"},
        {"contributes as a string", "/contributes", json(R"("itemSource")"), Kind::typeMismatch,
         "contributes"},
        {"kind in the wrong letter case", "/contributes", json(R"(["itemSource","ItemSource"])"),
         Kind::dataCorrupted, "contributes[1]"},
        {"unknown kind", "/contributes", json(R"(["widget"])"), Kind::dataCorrupted,
         "contributes[0]"},
        {"kind that is not a string", "/contributes", json("[3]"), Kind::typeMismatch,
         "contributes[0]"},
        {"version without patch", "/version", json(R"({"major":1,"minor":0})"), Kind::keyNotFound,
         "version.patch"},
        {"fractional minimum host version", "/minimumHostVersion/minor", json("1.5"),
         Kind::dataCorrupted, "minimumHostVersion.minor"},
        {"userMayDisable as text", "/userMayDisable", json(R"("true")"), Kind::typeMismatch,
         "userMayDisable"},
        {"userMayDisable as a number", "/userMayDisable", json("1"), Kind::typeMismatch,
         "userMayDisable"},
        {"strings without locales", "/strings", json(R"({"en":{"a":"b"}})"), Kind::keyNotFound,
         "strings.locales"},
        {"strings without en", "/strings", json(R"({"locales":{}})"), Kind::keyNotFound,
         "strings.en"},
        {"English text that is not a string", "/strings/en/title", json("1"), Kind::typeMismatch,
         "strings.en.title"},
        {"locale that is not an object", "/strings/locales/de", json(R"("Uhr")"),
         Kind::typeMismatch, "strings.locales.de"},
        {"icons as an array", "/icons", json("[]"), Kind::typeMismatch, "icons"},
        {"icon with two cases", "/icons/main",
         json(R"({"asset":{"_0":"a"},"systemSymbol":{"_0":"b"}})"), Kind::typeMismatch,
         "icons.main"},
        {"icon without payload", "/icons/alt", json(R"({"file":{}})"), Kind::keyNotFound,
         "icons.alt.file.hash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto document = sampleDocument();
        const nlohmann::json::json_pointer pointer(c.pointer);
        if (c.replacement) {
            document[pointer] = *c.replacement;
        } else {
            document[pointer.parent_pointer()].erase(pointer.back());
        }
        const auto error = decodeFailure<ExtensionManifest>(document.dump());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->codingPathText(), c.path);
    }
}

TEST(ExtensionManifestJson, ReadsWhatOnlyTheLoaderRefuses) {
    // No contributions, no English strings and no icons are all well-formed manifests.
    auto document = sampleDocument();
    document["contributes"] = nlohmann::json::array();
    document["strings"] = nlohmann::json::parse(R"({"en":{},"locales":{}})");
    document["icons"] = nlohmann::json::object();
    const auto manifest = decodeText<ExtensionManifest>(document.dump());
    EXPECT_TRUE(manifest.contributes.empty());
    EXPECT_TRUE(manifest.strings.en.empty());
    EXPECT_TRUE(manifest.icons.empty());
    EXPECT_EQ(manifest.id, "com.example.clock");
}

TEST(ExtensionManifest, EqualityComparesEveryField) {
    const auto base = sampleManifest();
    std::vector<ExtensionManifest> variants(10, base);
    variants[0].id = "com.example.other";
    variants[1].name = "Timer";
    variants[2].summary = "";
    variants[3].contributes = {ContributionKind::command, ContributionKind::itemSource,
                               ContributionKind::itemSource}; // same kinds, other order
    variants[4].minimumHostVersion = {1, 0, 1};
    variants[5].version = {2, 3, 5};
    variants[6].userMayDisable = false;
    variants[7].strings.locales["de"]["title"] = "Zeit";
    variants[8].icons["main"] = ImageRef::asset("clock");
    variants[9].contributes.pop_back(); // a duplicate kind still counts
    for (std::size_t i = 0; i < variants.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(variants[i], base);
    }
    EXPECT_EQ(sampleManifest(), base);
}

} // namespace
} // namespace vorlane

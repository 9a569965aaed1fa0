// The bar material's reading order, defaults, refusals with their exact texts, writing of every
// payload member, and equality; the image fill's texts.
#include "Engine/Configuration/BarMaterial.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace vorlane {
namespace {

using platform::DecodingError;
using platform::JsonReader;
using Kind = DecodingError::Kind;

// The three parts of a decoding error, held as a value so that a refusal can be returned and
// compared like a result.
struct Failure {
    Kind kind;
    std::string path;
    std::string description;
    bool operator==(const Failure&) const = default;
};

// Lets test messages show a failure in words.
std::ostream& operator<<(std::ostream& out, const Failure& f) {
    return out << platform::toString(f.kind) << " at '" << f.path << "': " << f.description;
}

// Gives either the material or the reason it was refused, so one table can hold many texts. Only
// decoding errors become a Failure.
std::variant<BarMaterial, Failure> read(const std::string& text) {
    // Parsing stays outside the try, so a row whose text is not JSON at all ends the test instead
    // of passing as a refusal.
    const auto document = JsonReader::parse(text);
    try {
        return decodeJson<BarMaterial>(JsonReader(document));
    } catch (const DecodingError& e) {
        return Failure{e.kind(), e.codingPathText(), e.debugDescription()};
    }
}

// Pieces of JSON joined into the rows below. Each colour text has a constant with the same values
// further down, and the two must change together.
const std::string kGrey = R"({"red":0.5,"green":0.5,"blue":0.5,"alpha":1})";
const std::string kRed = R"({"red":1,"green":0,"blue":0,"alpha":1})";
const std::string kAsset = R"({"asset":{"_0":"dunes"}})";
constexpr CodableColor grey{0.5, 0.5, 0.5, 1.0};
constexpr CodableColor red{1.0, 0.0, 0.0, 1.0};

TEST(BarMaterial, ReadsEachCaseWithTheDefaultsOfTheImageCase) {
    const struct {
        std::string text;
        BarMaterial expected;
    } rows[] = {
        {R"({"solid":{"_0":)" + kGrey + "}}", BarMaterial::solid(grey)},
        // An image without fill or fallback takes fill and the dark grey fallback.
        {R"({"image":{"_0":)" + kAsset + "}}",
         BarMaterial::image(ImageRef::asset("dunes"), MediaFill::fill,
                            CodableColor{0.12, 0.12, 0.12, 1.0})},
        {R"({"image":{"_0":)" + kAsset + R"(,"fill":null,"fallback":null}})",
         BarMaterial::image(ImageRef::asset("dunes"), MediaFill::fill,
                            BarMaterial::defaultFallback)},
        {R"({"image":{"_0":)" + kAsset + R"(,"fill":"tile","fallback":)" + kRed + "}}",
         BarMaterial::image(ImageRef::asset("dunes"), MediaFill::tile, red)},
        {R"({"material":{"key":"liquidGlass","fallback":)" + kGrey + "}}",
         BarMaterial::material("liquidGlass", grey)},
        // The first case of solid, image, material that is named decides, whatever the order in
        // the text; other members, and unknown payload members, are ignored.
        {R"({"material":{"key":"frosted","fallback":)" + kRed + R"(},"solid":{"_0":)" + kGrey +
             "}}",
         BarMaterial::solid(grey)},
        {R"({"material":{"key":"x"},"image":{"_0":)" + kAsset + R"(,"fill":"fit","extra":1}})",
         BarMaterial::image(ImageRef::asset("dunes"), MediaFill::fit,
                            BarMaterial::defaultFallback)},
        {R"({"note":"hi","solid":{"_0":)" + kRed + "}}", BarMaterial::solid(red)},
    };
    for (const auto& row : rows) {
        const auto result = read(row.text);
        // Stops before the get below, which would throw on a failure. The message may read the
        // Failure because it is built only when the check has failed, and then the variant holds
        // one.
        ASSERT_TRUE(std::holds_alternative<BarMaterial>(result))
            << row.text << " -> " << std::get<Failure>(result);
        EXPECT_EQ(std::get<BarMaterial>(result), row.expected) << row.text;
    }
}

// Once a case is named, its own error is final, even when a later case in the same text could be
// read. A material must bring its fallback, although an image may leave its out.
TEST(BarMaterial, RefusesWhatItCannotReadWithoutFallingThrough) {
    const std::string noCase = "BarMaterial names none of its three cases (solid, image, material)";
    const struct {
        std::string text;
        Kind kind;
        std::string path;
        // Left empty where only the kind and the path are fixed, so the wording of those errors
        // can change without failing here. The path of a missing member includes that member, as
        // in "solid._0".
        std::optional<std::string> description;
    } rows[] = {
        {"{}", Kind::dataCorrupted, "", noCase},
        {R"({"shader":{"_0":"x"}})", Kind::dataCorrupted, "", noCase},
        {"[]", Kind::typeMismatch, "", std::nullopt},
        {R"({"material":{"key":"frosted"}})", Kind::keyNotFound, "material.fallback", std::nullopt},
        {R"({"material":{"fallback":)" + kGrey + "}}", Kind::keyNotFound, "material.key",
         std::nullopt},
        {R"({"image":{"fill":"fit"}})", Kind::keyNotFound, "image._0", std::nullopt},
        {R"({"image":{"_0":)" + kAsset + R"(,"fill":"Fit"}})", Kind::dataCorrupted, "image.fill",
         std::nullopt},
        {R"({"image":{"_0":)" + kAsset + R"(,"fill":2}})", Kind::typeMismatch, "image.fill",
         std::nullopt},
        {R"({"solid":{}})", Kind::keyNotFound, "solid._0", std::nullopt},
        // A named case that is null or not an object fails; it is not read as a later case.
        {R"({"solid":null,"image":{"_0":)" + kAsset + "}}", Kind::valueNotFound, "solid",
         std::nullopt},
        {R"({"image":"dunes","material":{"key":"k","fallback":)" + kGrey + "}}", Kind::typeMismatch,
         "image", std::nullopt},
    };
    // Kind and path are compared for each row, and the wording where the row gives one.
    for (const auto& row : rows) {
        const auto result = read(row.text);
        ASSERT_TRUE(std::holds_alternative<Failure>(result)) << row.text;
        const auto& failure = std::get<Failure>(result);
        EXPECT_EQ(failure.kind, row.kind) << row.text << " -> " << failure;
        EXPECT_EQ(failure.path, row.path) << row.text << " -> " << failure;
        if (row.description) {
            EXPECT_EQ(failure.description, *row.description) << row.text;
        }
    }
}

// An image is written with its fill and fallback even when they equal the defaults, so a stored
// material keeps its look if the defaults change. The texts also fix the member order, which is
// alphabetical, and whole numbers written as 1.0.
TEST(BarMaterial, WritesEveryPayloadMemberAndReadsItBack) {
    const struct {
        BarMaterial material;
        std::string text;
    } rows[] = {
        {BarMaterial::solid(grey),
         R"({"solid":{"_0":{"alpha":1.0,"blue":0.5,"green":0.5,"red":0.5}}})"},
        {BarMaterial::image(ImageRef::asset("dunes"), MediaFill::fill,
                            BarMaterial::defaultFallback),
         R"({"image":{"_0":{"asset":{"_0":"dunes"}},"fallback":{"alpha":1.0,"blue":0.12,"green":0.12,"red":0.12},"fill":"fill"}})"},
        {BarMaterial::image(ImageRef::file("ab12"), MediaFill::stretch, red),
         R"({"image":{"_0":{"file":{"hash":"ab12"}},"fallback":{"alpha":1.0,"blue":0.0,"green":0.0,"red":1.0},"fill":"stretch"}})"},
        {BarMaterial::material("frosted", grey),
         R"({"material":{"fallback":{"alpha":1.0,"blue":0.5,"green":0.5,"red":0.5},"key":"frosted"}})"},
    };
    for (const auto& row : rows) {
        const auto json = toJson(row.material);
        EXPECT_EQ(platform::dumpCompact(json), row.text);
        // Reads back from the JSON value, not from the dumped text, and compares with the material
        // the row began with.
        EXPECT_EQ(decodeJson<BarMaterial>(JsonReader(json)), row.material) << row.text;
    }
}

// JSON has no way to write NaN or infinity, so such a colour must fail at writing. Both places are
// tried: the colour of a solid and the fallback of a named material.
TEST(BarMaterial, RefusesToWriteAColourThatIsNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(toJson(BarMaterial::solid({nan, 0, 0, 1})), platform::EncodingError);
    EXPECT_THROW(toJson(BarMaterial::material("frosted",
                                              {0, std::numeric_limits<double>::infinity(), 0, 1})),
                 platform::EncodingError);
}

// Each unequal pair differs in a single respect, so a comparison that skips one payload value
// fails on exactly one line.
TEST(BarMaterial, EqualityComparesCaseThenEveryPayloadValue) {
    const auto image = BarMaterial::image(ImageRef::asset("a"), MediaFill::fill, grey);
    EXPECT_EQ(image, BarMaterial::image(ImageRef::asset("a"), MediaFill::fill, grey));
    EXPECT_NE(image, BarMaterial::image(ImageRef::asset("a"), MediaFill::fit, grey));
    // The name is the same and only the kind of image reference differs.
    EXPECT_NE(image, BarMaterial::image(ImageRef::systemSymbol("a"), MediaFill::fill, grey));
    EXPECT_NE(image, BarMaterial::image(ImageRef::asset("a"), MediaFill::fill, red));
    // A solid colour and a named material whose fallback is that colour are different things.
    EXPECT_NE(BarMaterial::solid(grey), BarMaterial::material("frosted", grey));
    // The key is compared with its letter case, so "frosted" and "Frosted" are two materials.
    EXPECT_NE(BarMaterial::material("frosted", grey), BarMaterial::material("Frosted", grey));
    // Zero and negative zero are equal as numbers but differ in their bits, so colours must be
    // compared as numbers and not as raw memory.
    EXPECT_EQ(BarMaterial::solid({0.0, 0, 0, 1}), BarMaterial::solid({-0.0, 0, 0, 1}));
}

// A solid gives its colour and a named material its fallback. An image answers with nothing, so
// callers must be ready for an empty result.
TEST(BarMaterial, DeclaresTheToneOfASolidOrANamedMaterialButNotOfAnImage) {
    EXPECT_EQ(BarMaterial::solid(red).declaredTone(), red);
    EXPECT_EQ(BarMaterial::material("frosted", grey).declaredTone(), grey);
    // The image's fallback is no tone of the picture, though the image carries one.
    EXPECT_EQ(BarMaterial::image(ImageRef::asset("dunes"), MediaFill::fit, grey).declaredTone(),
              std::nullopt);
    // A material built without arguments has a tone, opaque black, so it does not behave as an
    // image.
    EXPECT_EQ(BarMaterial().declaredTone(), (CodableColor{0, 0, 0, 1}));
}

// Fixes both the order of the list and the text of each fill as its own parser reads it.
TEST(MediaFill, TextsAreExactAndListedInOrder) {
    const std::vector<MediaFill> expected{MediaFill::fill, MediaFill::fit, MediaFill::stretch,
                                          MediaFill::tile};
    EXPECT_EQ(allMediaFills(), expected);
    // The round trip alone would still pass if writer and parser shared a wrong spelling, so one
    // text is also compared literally below.
    for (const auto fill : allMediaFills()) {
        EXPECT_EQ(parseMediaFill(toString(fill)), fill);
    }
    EXPECT_EQ(toString(MediaFill::stretch), "stretch");
    // Matching is exact: letter case, a leading space and an extra letter each make the text
    // unknown, and so does an empty text. The answer is then no value rather than a default fill.
    for (const char* text : {"Fit", "FILL", "", " fit", "tiles"}) {
        EXPECT_EQ(parseMediaFill(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace vorlane

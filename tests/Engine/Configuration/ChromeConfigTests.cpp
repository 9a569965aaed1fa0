// The chrome record: documented defaults of an empty document, bands forced on every number
// (NaN and infinities included), legacy keys of documents before format version 7 with their
// dropped-value reports, lenient and strict keys, writing and reading back, derived values.
#include "Engine/Configuration/ChromeConfig.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "tests/Support/Numbers.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorlane {
namespace {

using platform::DecodingError;
using platform::JsonReader;
using Kind = DecodingError::Kind;
using Dropped = DroppedChromeValue;

using test_support::inf;
using test_support::nan;

// Holds the parts of a DecodingError as plain values, so that a failed reading can be returned,
// compared and printed after the exception itself is gone.
struct ChromeFailure {
    Kind kind;
    std::string path;
    std::string description;
};

// Lets the expectations below stream a failure into their messages. It sits in the namespace of
// ChromeFailure, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const ChromeFailure& f) {
    return out << platform::toString(f.kind) << " at '" << f.path << "': " << f.description;
}

// Turns a thrown DecodingError into a return value, so one call serves rows that expect a record
// and rows that expect a failure. An exception of another type is not caught here and ends the
// calling test.
std::variant<ChromeConfig, ChromeFailure> decode(const nlohmann::json& document,
                                                 const ChromeDecodingContext& context) {
    try {
        return decodeChromeConfig(JsonReader(document), context);
    } catch (const DecodingError& e) {
        // The text is taken into the failure's own strings here, while the exception is still
        // alive.
        return ChromeFailure{e.kind(), e.codingPathText(), e.debugDescription()};
    }
}

// For documents that are expected to decode. A failure is recorded without stopping the test, and
// a default record is returned so that the caller can go on. A caller that expects the defaults
// would then compare equal, so the recorded failure is what makes such a test fail.
ChromeConfig decodeOrFail(const std::string& text, const ChromeDecodingContext& context) {
    // Parsing happens outside the try block of decode, so an exception thrown by the parser is not
    // turned into a ChromeFailure.
    const auto document = JsonReader::parse(text);
    auto result = decode(document, context);
    if (auto* failure = std::get_if<ChromeFailure>(&result)) {
        ADD_FAILURE() << text << " -> " << *failure;
        return {};
    }
    return std::get<ChromeConfig>(result);
}

// Without a second argument the context carries a null accumulator, which means that dropped
// legacy values are reported to nobody.
ChromeDecodingContext version(std::int64_t formatVersion,
                              std::shared_ptr<DroppedChromeValueAccumulator> dropped = nullptr) {
    return {formatVersion, std::move(dropped)};
}

// Every field spelled out, so that a changed default shows here rather than passing silently.
ChromeConfig documentedDefaults() {
    // The record starts with the defaults of the type itself. A field added to ChromeConfig but
    // not assigned here would therefore be compared with its own default and could not fail, so a
    // new field needs a line below.
    ChromeConfig c;
    c.orientation = Orientation::horizontal;
    c.crossSide = CrossSide::end;
    c.autoHide = false;
    c.sizing = ChromeSizing::fullAxis;
    c.edgeInset = 0;
    c.material = BarMaterial::solid({0, 0, 0, 1});
    c.surfaceOpacity = 1;
    c.surfaceTintColor = {0, 0.478, 1, 1};
    c.surfaceTintStrength = 0;
    c.itemSize = 36;
    // The modifier scales a gap of two ninths of the item size: with 36 above, 36 * 2/9 * 1 gives
    // a default gap of 8.
    c.gapModifier = 1;
    c.wallMinimum = 1;
    c.containerPadMinimum = 2;
    c.containerPadMaximum = 4;
    c.endPad = 10;
    c.crossPad = 4;
    c.cornerRoundness = 1;
    c.itemCornerRoundness = 0.5;
    c.panelRoundedCorners = PanelCornerSet::all;
    c.panelCornerCurve = PanelCornerCurve::circular;
    c.panelCastsShadow = true;
    c.showsItemLabels = false;
    c.drawsLegibilityFill = true;
    c.visibleInFullscreen = false;
    c.reservesSpace = true;
    // An absent presence is not the same as a stored one: the effective presence is then worked
    // out from autoHide and visibleInFullscreen.
    c.normalPresence = std::nullopt;
    c.fullscreenPresence = std::nullopt;
    c.revealDebounce = 0.5;
    return c;
}

// A record within its bands with every field away from its default.
ChromeConfig everyFieldChanged() {
    // Two conditions hold for the values below. Each differs from its default, otherwise a field
    // lost in writing would read back equal unnoticed. Each number lies within its band, otherwise
    // decoding would clamp it and the record would not read back equal.
    ChromeConfig c;
    c.orientation = Orientation::vertical;
    c.crossSide = CrossSide::start;
    c.autoHide = true;
    c.sizing = ChromeSizing::contentHugging;
    c.edgeInset = 12.5;
    c.material = BarMaterial::image(ImageRef::asset("dunes"), MediaFill::tile, {0.2, 0.3, 0.4, 1});
    c.surfaceOpacity = 0.75;
    c.surfaceTintColor = {1, 0.5, 0.25, 0.5};
    c.surfaceTintStrength = 0.3;
    c.itemSize = 48;
    c.gapModifier = -1.25;
    c.wallMinimum = 2.5;
    // The minimum is above the maximum on purpose of the round trip: both lie within 0 to 40, and
    // neither is adjusted to the other.
    c.containerPadMinimum = 30;
    c.containerPadMaximum = 5;
    // 0.1 has no exact binary form, so reading back an equal record also needs number text precise
    // enough to restore the same double.
    c.endPad = 0.1;
    c.crossPad = 7;
    c.cornerRoundness = 0.25;
    c.itemCornerRoundness = 1;
    c.panelRoundedCorners = PanelCornerSet::startOuter | PanelCornerSet::endOuter;
    c.panelCornerCurve = PanelCornerCurve::continuous;
    c.panelCastsShadow = false;
    c.showsItemLabels = true;
    c.drawsLegibilityFill = false;
    c.visibleInFullscreen = true;
    c.reservesSpace = false;
    // Both presences must be set here, because an absent one is left out of the written object and
    // the count of keys in the encoding test would come out two short.
    c.normalPresence = BarPresenceMode::neverShown;
    c.fullscreenPresence = BarPresenceMode::autoHide;
    c.revealDebounce = 2.75;
    return c;
}

// Later tests start from either ChromeConfig{} or documentedDefaults() and change single fields,
// so they rely on the two being equal, which the first expectation establishes.
TEST(ChromeConfigDecoding, EmptyDocumentGivesTheDocumentedDefaults) {
    EXPECT_EQ(ChromeConfig{}, documentedDefaults());
    // Covers a missing version, the first version without legacy keys, two legacy versions and a
    // later one. With nothing in the document, the legacy path must neither change a field nor
    // report a dropped value.
    const ChromeDecodingContext contexts[] = {
        {},
        version(7),
        version(5),
        version(42, std::make_shared<DroppedChromeValueAccumulator>()),
        version(3, std::make_shared<DroppedChromeValueAccumulator>()),
    };
    for (const auto& context : contexts) {
        EXPECT_EQ(decodeOrFail("{}", context), documentedDefaults());
        if (context.droppedValues) {
            EXPECT_TRUE(context.droppedValues->values.empty());
        }
    }
    const auto empty = nlohmann::json::object();
    // The general decoding entry point takes no context and must agree with the calls that pass
    // one.
    EXPECT_EQ(decodeJson<ChromeConfig>(JsonReader(empty)), documentedDefaults());
}

TEST(ChromeConfigDecoding, NullCountsAsAMissingKey) {
    // The keys mix enumerations, flags, a nested value and numbers, and both strict and lenient
    // ones: null must give the default for all of these kinds instead of a type mismatch.
    const auto config = decodeOrFail(
        R"({"orientation":null,"autoHide":null,"material":null,"itemSize":null,
            "panelCornerCurve":null,"panelCastsShadow":null,"normalPresence":null,
            "revealDebounce":null})",
        version(7));
    EXPECT_EQ(config, documentedDefaults());
}

// Where numbers out of their bands come from: a stored document, or a record made in code.
struct BandRow {
    // The stored key and the member pointer must name the same field. The decoding test writes
    // through the key, the clamping test through the pointer, and both read the result through the
    // pointer.
    const char* key;
    double ChromeConfig::*field;
    double input;
    // Compared exactly, because clamping gives back either an end of the band or the input
    // unchanged.
    double expected;
};

// An infinity ends at the end of the band on its side, while NaN ends at the lower end and not at
// the default: surfaceOpacity turns NaN into 0.1 although its default is 1, and gapModifier turns
// it into -3.5. NaN needs this explicit rule because it compares false with both ends.
const BandRow kBandRows[] = {
    {"edgeInset", &ChromeConfig::edgeInset, -1, 0},
    {"edgeInset", &ChromeConfig::edgeInset, 5000, 4096},
    {"edgeInset", &ChromeConfig::edgeInset, nan, 0},
    {"edgeInset", &ChromeConfig::edgeInset, inf, 4096},
    {"edgeInset", &ChromeConfig::edgeInset, -inf, 0},
    {"surfaceOpacity", &ChromeConfig::surfaceOpacity, 0, 0.1},
    {"surfaceOpacity", &ChromeConfig::surfaceOpacity, 2, 1},
    {"surfaceOpacity", &ChromeConfig::surfaceOpacity, nan, 0.1},
    {"surfaceOpacity", &ChromeConfig::surfaceOpacity, -inf, 0.1},
    {"surfaceOpacity", &ChromeConfig::surfaceOpacity, inf, 1},
    {"surfaceOpacity", &ChromeConfig::surfaceOpacity, 0.35, 0.35},
    {"surfaceTintStrength", &ChromeConfig::surfaceTintStrength, -0.5, 0},
    {"surfaceTintStrength", &ChromeConfig::surfaceTintStrength, 1.5, 1},
    {"surfaceTintStrength", &ChromeConfig::surfaceTintStrength, nan, 0},
    {"itemSize", &ChromeConfig::itemSize, 5000, 4096},
    {"itemSize", &ChromeConfig::itemSize, -3, 0},
    {"itemSize", &ChromeConfig::itemSize, nan, 0},
    {"itemSize", &ChromeConfig::itemSize, inf, 4096},
    {"itemSize", &ChromeConfig::itemSize, 48, 48},
    {"gapModifier", &ChromeConfig::gapModifier, -10, -3.5},
    {"gapModifier", &ChromeConfig::gapModifier, 40, 16},
    {"gapModifier", &ChromeConfig::gapModifier, nan, -3.5},
    {"gapModifier", &ChromeConfig::gapModifier, -inf, -3.5},
    {"gapModifier", &ChromeConfig::gapModifier, inf, 16},
    {"gapModifier", &ChromeConfig::gapModifier, -2, -2},
    {"wallMinimum", &ChromeConfig::wallMinimum, 5, 3},
    {"wallMinimum", &ChromeConfig::wallMinimum, -1, 0},
    {"wallMinimum", &ChromeConfig::wallMinimum, nan, 0},
    {"containerPadMinimum", &ChromeConfig::containerPadMinimum, 41, 40},
    {"containerPadMinimum", &ChromeConfig::containerPadMinimum, nan, 0},
    {"containerPadMaximum", &ChromeConfig::containerPadMaximum, inf, 40},
    {"containerPadMaximum", &ChromeConfig::containerPadMaximum, -2, 0},
    {"endPad", &ChromeConfig::endPad, nan, 0},
    {"endPad", &ChromeConfig::endPad, inf, 4096},
    {"crossPad", &ChromeConfig::crossPad, -inf, 0},
    {"crossPad", &ChromeConfig::crossPad, 4097, 4096},
    {"cornerRoundness", &ChromeConfig::cornerRoundness, -1, 0},
    {"cornerRoundness", &ChromeConfig::cornerRoundness, 2, 1},
    {"cornerRoundness", &ChromeConfig::cornerRoundness, nan, 0},
    {"itemCornerRoundness", &ChromeConfig::itemCornerRoundness, inf, 1},
    {"itemCornerRoundness", &ChromeConfig::itemCornerRoundness, nan, 0},
    {"revealDebounce", &ChromeConfig::revealDebounce, 10, 3},
    {"revealDebounce", &ChromeConfig::revealDebounce, nan, 0},
    {"revealDebounce", &ChromeConfig::revealDebounce, -inf, 0},
    {"revealDebounce", &ChromeConfig::revealDebounce, inf, 3},
};

// Keys repeat in the table, so the input is added to tell the failing row. std::to_string prints
// six decimals, as in "surfaceOpacity 0.350000".
std::string describe(const BandRow& row) {
    return std::string(row.key) + " " + std::to_string(row.input);
}

TEST(ChromeConfigBands, DecodedNumbersAreForcedIntoTheirBands) {
    for (const auto& row : kBandRows) {
        // Built in memory: parsed text never holds NaN or infinities, other documents may.
        nlohmann::json document = nlohmann::json::object();
        document[row.key] = row.input;
        // The context without a version goes through the legacy reading, which must clamp the
        // current keys just as version 7 does.
        for (const auto& context : {version(7), ChromeDecodingContext{}}) {
            const auto result = decode(document, context);
            // The fatal form is needed before std::get, which throws when the variant holds a
            // failure. It also ends the test, so rows after a failing one are not tried.
            ASSERT_TRUE(std::holds_alternative<ChromeConfig>(result)) << describe(row);
            const auto& config = std::get<ChromeConfig>(result);
            EXPECT_EQ(config.*row.field, row.expected) << describe(row);
            // Nothing else moves.
            ChromeConfig expected = documentedDefaults();
            // Only the row's field departs from the defaults. An itemSize of 5000, for example,
            // becomes 4096 while gapModifier stays 1, because the modifier is relative to the size
            // and is not recomputed.
            expected.*row.field = row.expected;
            EXPECT_EQ(config, expected) << describe(row);
            // Whatever came in, the record can be written.
            EXPECT_NO_THROW(platform::dumpCompact(toJson(config))) << describe(row);
        }
    }
}

// Assigning a field does not clamp it, so a record made in code can hold any number until
// clamped() is called. The same rows as for decoding are used, which keeps both ways to the same
// bands.
TEST(ChromeConfigBands, TheClampingPassForcesFieldsWrittenInCode) {
    for (const auto& row : kBandRows) {
        ChromeConfig config;
        config.*row.field = row.input;
        const auto clamped = config.clamped();
        EXPECT_EQ(clamped.*row.field, row.expected) << describe(row);
        ChromeConfig expected = documentedDefaults();
        expected.*row.field = row.expected;
        EXPECT_EQ(clamped, expected) << describe(row);
    }
}

TEST(ChromeConfigBands, ARecordBuiltFromFieldsIsClampedAsAWhole) {
    // Designated initializers need ChromeConfig to stay an aggregate and the names to follow its
    // order of declaration, so a constructor or a reordering of these fields would stop this from
    // compiling. The three inputs are below a band, above a band and NaN.
    const auto built =
        ChromeConfig{.edgeInset = -2, .itemSize = 5000, .revealDebounce = nan}.clamped();
    EXPECT_EQ(built.edgeInset, 0);
    EXPECT_EQ(built.itemSize, 4096);
    EXPECT_EQ(built.revealDebounce, 0);
}

TEST(ChromeConfigBands, GroupPadsAreClampedEachByItself) {
    // The values 30 and 5 both lie within 0 to 40. Neither is swapped with, raised to or lowered
    // to the other, so code that uses the pair cannot assume that the minimum is the smaller one.
    const auto config =
        decodeOrFail(R"({"containerPadMinimum":30,"containerPadMaximum":5})", version(7));
    EXPECT_EQ(config.containerPadMinimum, 30);
    EXPECT_EQ(config.containerPadMaximum, 5);
}

TEST(ChromeConfigBands, ClampFunctionsUseTheirOwnBands) {
    const struct {
        // A plain function pointer accepts static members alone, so these functions work on a bare
        // number without a record.
        double (*clamp)(double);
        double lower;
        double upper;
    } rows[] = {
        {&ChromeConfig::clampedExtent, 0, 4096},
        {&ChromeConfig::clampedGapModifier, -3.5, 16},
        {&ChromeConfig::clampedWallMinimum, 0, 3},
        {&ChromeConfig::clampedContainerPad, 0, 40},
        {&ChromeConfig::clampedRoundness, 0, 1},
        {&ChromeConfig::clampedSurfaceOpacity, 0.1, 1},
        {&ChromeConfig::clampedSurfaceTintStrength, 0, 1},
        {&ChromeConfig::clampedRevealDebounce, 0, 3},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.clamp(row.lower - 1), row.lower);
        EXPECT_EQ(row.clamp(nan), row.lower);
        EXPECT_EQ(row.clamp(-inf), row.lower);
        EXPECT_EQ(row.clamp(row.upper + 1), row.upper);
        EXPECT_EQ(row.clamp(inf), row.upper);
        // The midpoint must come back unchanged: for the gap modifier it is (-3.5 + 16) / 2 =
        // 6.25.
        const double inside = (row.lower + row.upper) / 2;
        EXPECT_EQ(row.clamp(inside), inside);
    }
    // An empty band answers its lower end rather than anything in between.
    EXPECT_EQ(ChromeConfig::clamped(5, {10, 2}), 10);
    EXPECT_EQ(ChromeConfig::clamped(nan, {10, 2}), 10);
}

// --- documents written before format version 7 -------------------------------------------------

struct LegacyRow {
    // An empty version stands for a document that does not state one.
    std::optional<std::int64_t> version;
    std::string text;
    // The expected values start at the defaults, so a row names just what its document changes.
    // Rows are mostly positional, so the order of these members matters: in {5, text, 36, 1, 1,
    // 0.5, 1.25} the last number is the reveal debounce.
    double itemSize = 36;
    double gapModifier = 1;
    double cornerRoundness = 1;
    double itemCornerRoundness = 0.5;
    double revealDebounce = 0.5;
    // The order counts, since it is compared as a list with what the accumulator collected.
    std::vector<Dropped> dropped;
};

TEST(ChromeConfigLegacy, OlderDocumentsAreReadThroughTheLegacyKeys) {
    // A stored gap becomes a modifier by dividing it by two ninths of the item size. At the
    // default size 36 that unit is 8, so a gap of 4 gives 0.5 and one of 18 gives 2.25. A gap that
    // cannot be converted leaves the default modifier 1. Quotients that may not be exact are
    // written as formulas, because the whole record is compared and a different order of
    // operations can change the last bit.
    const LegacyRow rows[] = {
        {5, R"({"slotSize":48,"gap":12})", 48, 12 / (48 * (2.0 / 9.0))},
        {6, R"({"slotGap":8})", 36, 1},
        {6, R"({"slotGap":4})", 36, 0.5},
        // "gap" is preferred to "slotGap"; a null "gap" counts as missing.
        {6, R"({"slotGap":4,"gap":18})", 36, 2.25},
        {4, R"({"gap":null,"slotGap":4})", 36, 0.5},
        // The gap cannot be converted against an item size of 0, nor can a negative gap.
        {3, R"({"slotSize":0,"gap":10})", 0, 1},
        {5, R"({"gap":-1})", 36, 1},
        // -0 counts as not negative.
        {5, R"({"gap":-0.0})", 36, 0},
        // The item size is forced into its band before the gap is converted against it.
        {5, R"({"slotSize":9000,"gap":2048})", 4096, 2048 / (4096 * (2.0 / 9.0))},
        // New keys win over their legacy keys.
        {5, R"({"itemSize":72,"slotSize":48})", 72, 1},
        {5, R"({"itemSize":null,"slotSize":48})", 48, 1},
        {5, R"({"gapModifier":2,"gap":16})", 36, 2},
        {5, R"({"fullscreenRevealDwell":1.25})", 36, 1, 1, 0.5, 1.25},
        {5, R"({"fullscreenRevealDwell":7})", 36, 1, 1, 0.5, 3},
        {5, R"({"revealDebounce":2,"fullscreenRevealDwell":1.25})", 36, 1, 1, 0.5, 2},
        // Without a version, and at versions 0 and below, a document counts as legacy.
        {std::nullopt, R"({"slotSize":48})", 48},
        {0, R"({"slotSize":48})", 48},
        {-3, R"({"slotSize":48})", 48},
        // Legacy radii are dropped and reported, cornerRoundness first.
        {.version = 5,
         .text = R"({"itemCornerRadius":6,"cornerRadius":10})",
         .dropped = {Dropped::cornerRoundness, Dropped::itemCornerRoundness}},
        {.version = 5,
         .text = R"({"cornerRadius":10,"itemCornerRadius":6,"cornerRoundness":0.3})",
         .cornerRoundness = 0.3,
         .dropped = {Dropped::itemCornerRoundness}},
        // Present whatever its value, but null counts as missing.
        {.version = 5,
         .text = R"({"cornerRadius":"rounded","itemCornerRadius":null})",
         .dropped = {Dropped::cornerRoundness}},
        {.version = 5,
         .text = R"({"cornerRadius":null,"itemCornerRadius":false})",
         .dropped = {Dropped::itemCornerRoundness}},
        // From version 7 on the legacy keys are not looked at and nothing is reported.
        {7, R"({"slotSize":48,"gap":12})"},
        {7, R"({"slotGap":"wide","fullscreenRevealDwell":"slow"})"},
        {9, R"({"cornerRadius":10,"itemCornerRadius":6,"fullscreenRevealDwell":2})"},
    };
    for (const auto& row : rows) {
        // Readings append to the accumulator, so each row needs its own; a shared one would carry
        // reports over from earlier rows.
        auto dropped = std::make_shared<DroppedChromeValueAccumulator>();
        const auto config = decodeOrFail(row.text, {row.version, dropped});
        ChromeConfig expected = documentedDefaults();
        expected.itemSize = row.itemSize;
        expected.gapModifier = row.gapModifier;
        expected.cornerRoundness = row.cornerRoundness;
        expected.itemCornerRoundness = row.itemCornerRoundness;
        expected.revealDebounce = row.revealDebounce;
        EXPECT_EQ(config, expected) << row.text;
        // Adds a message with the two modifiers when a row fails, and allows a few units in the
        // last place, unlike the comparison of whole records above.
        EXPECT_DOUBLE_EQ(config.gapModifier, row.gapModifier) << row.text;
        EXPECT_EQ(dropped->values, row.dropped) << row.text;
    }
}

// The table of the previous test repeats the conversion as a formula. Here the results are plain
// decimals, which would also expose a wrong proportion used on both sides.
TEST(ChromeConfigLegacy, ConvertedGapsMatchTheirStoredPoints) {
    // 12 points at item size 48 is a modifier of 1.125; 8 points at the default size is 1.
    EXPECT_DOUBLE_EQ(decodeOrFail(R"({"slotSize":48,"gap":12})", version(5)).gapModifier, 1.125);
    EXPECT_DOUBLE_EQ(decodeOrFail(R"({"slotGap":8})", version(6)).gapModifier, 1.0);
}

TEST(ChromeConfigLegacy, NonNumberLegacyValuesEndInTheirBands) {
    // The steps depend on each other: the NaN size is first clamped to 0, and a gap of 10 has no
    // meaning against a size of 0, so the modifier falls back to 1. The infinite dwell goes to the
    // upper end of its band, 3. nlohmann::json makes an object of a list of pairs that begin with
    // strings.
    nlohmann::json document = {{"slotSize", nan}, {"gap", 10}, {"fullscreenRevealDwell", inf}};
    const auto result = decode(document, version(2));
    ASSERT_TRUE(std::holds_alternative<ChromeConfig>(result));
    const auto& config = std::get<ChromeConfig>(result);
    EXPECT_EQ(config.itemSize, 0);
    EXPECT_EQ(config.gapModifier, 1);
    EXPECT_EQ(config.revealDebounce, 3);

    // A stored gap that is not finite is not converted at all and gives the default 1. That
    // differs from the gapModifier key, where negative infinity ends at -3.5 and infinity at 16.
    document = {{"gap", -inf}, {"slotSize", 48}};
    EXPECT_EQ(std::get<ChromeConfig>(decode(document, version(2))).gapModifier, 1);
    document = {{"gap", inf}};
    EXPECT_EQ(std::get<ChromeConfig>(decode(document, version(2))).gapModifier, 1);
}

TEST(ChromeConfigLegacy, OneAccumulatorCollectsEveryRecordOfAPass) {
    // The context shares ownership of the accumulator, so the test can read it after the decoding
    // calls.
    auto dropped = std::make_shared<DroppedChromeValueAccumulator>();
    const ChromeDecodingContext context{4, dropped};
    decodeOrFail(R"({"itemCornerRadius":3})", context);
    decodeOrFail(R"({"cornerRadius":8,"itemCornerRadius":3})", context);
    // One entry from the first document, then two from the second. Repeated values are kept, and
    // within a document cornerRoundness comes first whatever the order of the keys.
    const std::vector<Dropped> expected{Dropped::itemCornerRoundness, Dropped::cornerRoundness,
                                        Dropped::itemCornerRoundness};
    EXPECT_EQ(dropped->values, expected);
}

TEST(ChromeConfigLegacy, WithoutAnAccumulatorNothingIsReportedAndReadingSucceeds) {
    // The dropped radii are not converted: both roundness values stay at their defaults, with or
    // without a place to report to.
    const auto config = decodeOrFail(R"({"cornerRadius":8,"itemCornerRadius":3})", version(5));
    EXPECT_EQ(config, documentedDefaults());
}

TEST(ChromeConfigLegacy, ReportsMadeBeforeAFailureStay) {
    auto dropped = std::make_shared<DroppedChromeValueAccumulator>();
    // The string for showsItemLabels fails the whole record, but the legacy radius has been
    // reported by then. A caller that discards a failed record must still expect its reports in
    // the accumulator.
    const auto document = JsonReader::parse(R"({"cornerRadius":8,"showsItemLabels":"yes"})");
    EXPECT_TRUE(std::holds_alternative<ChromeFailure>(decode(document, {5, dropped})));
    EXPECT_EQ(dropped->values, std::vector<Dropped>{Dropped::cornerRoundness});
}

TEST(ChromeConfigLegacy, DroppedValuesListBothCasesInOrder) {
    // This is the same order in which one document's drops are reported.
    const std::vector<Dropped> expected{Dropped::cornerRoundness, Dropped::itemCornerRoundness};
    EXPECT_EQ(allDroppedChromeValues(), expected);
}

// --- lenient and strict keys --------------------------------------------------------------------

TEST(ChromeConfigDecoding, CornerCurveAndShadowAreReadLeniently) {
    // Lenient means something different for the two keys. An unknown curve name, including one
    // with different capitals, falls back to circular, but a value that is not a string still
    // fails the record, as a row further down shows. The shadow falls back to true for a value of
    // any wrong type tried here.
    const struct {
        std::string text;
        PanelCornerCurve curve;
        bool shadow;
    } rows[] = {
        {R"({"panelCornerCurve":"continuous"})", PanelCornerCurve::continuous, true},
        {R"({"panelCornerCurve":"smooth"})", PanelCornerCurve::circular, true},
        {R"({"panelCornerCurve":"Continuous"})", PanelCornerCurve::circular, true},
        {R"({"panelCastsShadow":false})", PanelCornerCurve::circular, false},
        {R"({"panelCastsShadow":"no"})", PanelCornerCurve::circular, true},
        {R"({"panelCastsShadow":0})", PanelCornerCurve::circular, true},
        {R"({"panelCastsShadow":{"on":false}})", PanelCornerCurve::circular, true},
    };
    for (const auto& row : rows) {
        const auto config = decodeOrFail(row.text, version(7));
        // Both fields are checked in every row, so a fallback for one key must leave the other at
        // its default.
        EXPECT_EQ(config.panelCornerCurve, row.curve) << row.text;
        EXPECT_EQ(config.panelCastsShadow, row.shadow) << row.text;
    }
}

TEST(ChromeConfigDecoding, ReadsEnumerationsAndPresences) {
    // An enumeration is stored as an object whose key names the case. Unknown keys beside it are
    // skipped, like "wide" here, and so is the content of the case's own object. Unknown corner
    // names and unknown top-level keys are passed over as well.
    const auto config = decodeOrFail(
        R"({"orientation":{"vertical":{}},"crossSide":{"start":{}},
            "sizing":{"contentHugging":{"ignored":1},"wide":{}},
            "normalPresence":"autoHide","fullscreenPresence":"neverShown",
            "panelRoundedCorners":["end-outer","bogus"],"unknownKey":[1,2,3]})",
        version(7));
    EXPECT_EQ(config.orientation, Orientation::vertical);
    EXPECT_EQ(config.crossSide, CrossSide::start);
    EXPECT_EQ(config.sizing, ChromeSizing::contentHugging);
    EXPECT_EQ(config.normalPresence, BarPresenceMode::autoHide);
    EXPECT_EQ(config.fullscreenPresence, BarPresenceMode::neverShown);
    EXPECT_EQ(config.panelRoundedCorners, PanelCornerSet::endOuter);
}

TEST(ChromeConfigDecoding, WrongTypesAndUnknownNamesFailTheWholeRecord) {
    // Known case names are what is counted, so the message is the same for none and for two: {}
    // and {"stretch":{}} hold none, while fullAxis together with contentHugging makes two.
    const std::string keys = "Invalid number of keys found, expected one.";
    const struct {
        std::optional<std::int64_t> version;
        std::string text;
        // Tells a wrong type from a wrong value: a presence given as an unknown string is
        // dataCorrupted, because the type was right, while a string in place of a number is a
        // typeMismatch.
        Kind kind;
        // Empty for a failure at the root of the document. Nested steps are joined with a dot, and
        // array positions stand in brackets, as in panelRoundedCorners[0].
        std::string path;
        // When empty, the wording of the failure is not compared.
        std::optional<std::string> description;
    } rows[] = {
        {7, "[]", Kind::typeMismatch, "", std::nullopt},
        {7, "null", Kind::valueNotFound, "", std::nullopt},
        {7, R"("chrome")", Kind::typeMismatch, "", std::nullopt},
        {7, R"({"showsItemLabels":"yes"})", Kind::typeMismatch, "showsItemLabels", std::nullopt},
        {7, R"({"autoHide":1})", Kind::typeMismatch, "autoHide", std::nullopt},
        {7, R"({"itemSize":"large"})", Kind::typeMismatch, "itemSize", std::nullopt},
        {7, R"({"edgeInset":true})", Kind::typeMismatch, "edgeInset", std::nullopt},
        {7, R"({"normalPresence":"sometimes"})", Kind::dataCorrupted, "normalPresence",
         std::nullopt},
        {7, R"({"fullscreenPresence":"AutoHide"})", Kind::dataCorrupted, "fullscreenPresence",
         std::nullopt},
        {7, R"({"sizing":{}})", Kind::typeMismatch, "sizing", keys},
        {7, R"({"sizing":{"fullAxis":{},"contentHugging":{}}})", Kind::typeMismatch, "sizing",
         keys},
        {7, R"({"sizing":{"stretch":{}}})", Kind::typeMismatch, "sizing", keys},
        {7, R"({"sizing":"fullAxis"})", Kind::typeMismatch, "sizing", std::nullopt},
        {7, R"({"sizing":{"fullAxis":true}})", Kind::typeMismatch, "sizing.fullAxis", std::nullopt},
        {7, R"({"orientation":{"diagonal":{}}})", Kind::typeMismatch, "orientation", keys},
        {7, R"({"panelCornerCurve":3})", Kind::typeMismatch, "panelCornerCurve", std::nullopt},
        {7, R"({"panelRoundedCorners":"all"})", Kind::typeMismatch, "panelRoundedCorners",
         std::nullopt},
        {7, R"({"panelRoundedCorners":[1]})", Kind::typeMismatch, "panelRoundedCorners[0]",
         std::nullopt},
        {7, R"({"material":{}})", Kind::dataCorrupted, "material",
         "BarMaterial names none of its three cases (solid, image, material)"},
        {7, R"({"surfaceTintColor":{"red":1}})", Kind::keyNotFound, "", std::nullopt},
        // A legacy key that is read must have the right type.
        {5, R"({"gap":"wide"})", Kind::typeMismatch, "gap", std::nullopt},
        {5, R"({"slotSize":[48]})", Kind::typeMismatch, "slotSize", std::nullopt},
        {5, R"({"fullscreenRevealDwell":"1s"})", Kind::typeMismatch, "fullscreenRevealDwell",
         std::nullopt},
    };
    for (const auto& row : rows) {
        const auto document = JsonReader::parse(row.text);
        const auto result = decode(document, {row.version, nullptr});
        ASSERT_TRUE(std::holds_alternative<ChromeFailure>(result)) << row.text;
        const auto& failure = std::get<ChromeFailure>(result);
        EXPECT_EQ(failure.kind, row.kind) << row.text << " -> " << failure;
        // The path of a missing key is left unchecked, so the empty path in that row of the table
        // is not an expectation.
        if (row.kind != Kind::keyNotFound) {
            EXPECT_EQ(failure.path, row.path) << row.text << " -> " << failure;
        }
        if (row.description) {
            EXPECT_EQ(failure.description, *row.description) << row.text;
        }
    }
}

// --- writing ------------------------------------------------------------------------------------

// The stored names of the fields the writer codes by hand; the numbers and the plain flags are
// written from their lists.
const std::vector<std::string> handCodedFields{
    "orientation",      "crossSide",           "sizing",           "material",
    "surfaceTintColor", "panelRoundedCorners", "panelCornerCurve", "panelCastsShadow",
    "normalPresence",   "fullscreenPresence"};

// Every field's name: those coded by hand and each list's, none twice.
std::vector<std::string> everyFieldName() {
    // Names must not repeat, because the encoding tests compare the length of this list with the
    // number of keys in the written object. A field added to the number or flag list is picked up
    // here by itself; one coded by hand must be added to handCodedFields.
    auto names = handCodedFields;
    for (const auto& field : chromeNumberFields) {
        names.emplace_back(field.name);
    }
    for (const auto& field : chromeFlagFields) {
        names.emplace_back(field.name);
    }
    return names;
}

TEST(ChromeConfigEncoding, WritesEveryFieldAndReadsBackEqual) {
    const auto config = everyFieldChanged();
    const auto json = toJson(config);
    const auto names = everyFieldName();
    // The equal count and the lookups below together show that the object holds exactly these
    // keys: an extra one would break the count, a missing one its lookup.
    EXPECT_EQ(json.size(), names.size());
    for (const auto& name : names) {
        EXPECT_TRUE(json.contains(name)) << name;
    }
    // Legacy keys are for reading alone. Writing one would leave two sources for a field when the
    // text is read without a version.
    for (const auto key : ChromeConfig::legacyKeys) {
        EXPECT_FALSE(json.contains(std::string(key))) << key;
    }
    EXPECT_EQ(platform::dumpCompact(json["orientation"]), R"({"vertical":{}})");
    EXPECT_EQ(platform::dumpCompact(json["crossSide"]), R"({"start":{}})");
    EXPECT_EQ(platform::dumpCompact(json["sizing"]), R"({"contentHugging":{}})");
    // The written order is start-outer before end-outer. The corners are a set in the record, so
    // the text cannot carry an order of its own.
    EXPECT_EQ(platform::dumpCompact(json["panelRoundedCorners"]), R"(["start-outer","end-outer"])");
    EXPECT_EQ(json["panelCornerCurve"], "continuous");
    EXPECT_EQ(json["normalPresence"], "neverShown");
    EXPECT_EQ(json["fullscreenPresence"], "autoHide");
    EXPECT_EQ(json["itemSize"], 48.0);
    EXPECT_EQ(json["revealDebounce"], 2.75);
    // Through text, at the current version and as a document of unknown version alike.
    const auto text = platform::dumpCompact(json);
    EXPECT_EQ(decodeOrFail(text, version(7)), config);
    // Without a version the legacy keys are looked for too. The result is still equal because the
    // text has none of them and the current keys take precedence.
    EXPECT_EQ(decodeOrFail(text, {}), config);
}

TEST(ChromeConfigEncoding, AbsentPresencesAreLeftOut) {
    const auto json = toJson(documentedDefaults());
    // The two absent presences account for the difference; the other fields are written even when
    // they hold their defaults.
    EXPECT_EQ(json.size(), everyFieldName().size() - 2);
    EXPECT_FALSE(json.contains("normalPresence"));
    EXPECT_FALSE(json.contains("fullscreenPresence"));
    EXPECT_EQ(decodeOrFail(platform::dumpCompact(json), version(7)), documentedDefaults());
}

// Writing does not clamp: 5000 is above the item size band and 0 is below the opacity band, yet
// both are stored. Reading them back would give 4096 and 0.1, so a record outside its bands does
// not survive a round trip unchanged.
TEST(ChromeConfigEncoding, WritesValuesAsTheyStand) {
    ChromeConfig config;
    config.itemSize = 5000;
    config.surfaceOpacity = 0;
    const auto json = toJson(config);
    EXPECT_EQ(json["itemSize"], 5000.0);
    EXPECT_EQ(json["surfaceOpacity"], 0.0);
}

// JSON has no NaN, and nlohmann::json would print one as null. As null reads as a missing key, a
// NaN crossPad would quietly come back as its default 4 if the writer let it through.
TEST(ChromeConfigEncoding, RefusesANumberThatIsNotFiniteAndSaysWhere) {
    ChromeConfig config;
    config.crossPad = nan;
    try {
        toJson(config);
        // Reached when toJson does not throw; without this line a writer that accepts NaN would
        // pass the test.
        ADD_FAILURE() << "a NaN was written";
    } catch (const platform::EncodingError& e) {
        EXPECT_EQ(e.codingPathText(), "crossPad");
    }
    // The clamping pass makes it writable again.
    EXPECT_EQ(toJson(config.clamped())["crossPad"], 0.0);
}

// --- derived values -----------------------------------------------------------------------------

TEST(ChromeConfigDerived, GapsAndModifiers) {
    // The gap is the item size times two ninths times the modifier, here 36 * 2/9 * 1. The
    // comparison is exact, so the default product has to round to 8 without a remainder.
    EXPECT_EQ(ChromeConfig{}.effectiveGap(), 8);
    EXPECT_EQ(ChromeConfig::defaultItemSize * ChromeConfig::defaultGapProportion,
              ChromeConfig::shippedDefaultGap);
    ChromeConfig wide;
    wide.itemSize = 45;
    wide.gapModifier = -2;
    // 45 * 2/9 is 10, and the modifier -2 makes it -20: a negative gap is passed on and not cut
    // off at 0.
    EXPECT_DOUBLE_EQ(wide.effectiveGap(), -20);

    // The conversion needs a finite gap that is not negative and a finite item size above 0;
    // otherwise it answers 1, the default modifier. A gap of 0 is valid and gives 0, and -0.0
    // counts as 0.
    const struct {
        double gap;
        double itemSize;
        double expected;
    } rows[] = {
        {8, 36, 1},  {8, 0, 1},   {-1, 36, 1}, {nan, 36, 1},  {inf, 36, 1},    {8, nan, 1},
        {8, inf, 1}, {8, -36, 1}, {0, 36, 0},  {-0.0, 36, 0}, {12, 48, 1.125}, {16, 36, 2},
    };
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(ChromeConfig::gapModifierFromStoredGap(row.gap, row.itemSize),
                         row.expected)
            << row.gap << " at " << row.itemSize;
    }
    // The advance from one item to the next is the item size plus the gap, so a fraction of 1
    // means no gap. A fraction f gives (f - 1) / (2/9): for 0.5 that is -2.25, which at size 36 is
    // a gap of -18 and an advance of 18, half the size.
    EXPECT_EQ(ChromeConfig::gapModifierForAdvanceFraction(1), 0);
    EXPECT_DOUBLE_EQ(ChromeConfig::gapModifierForAdvanceFraction(1 + 2.0 / 9.0), 1);
    EXPECT_DOUBLE_EQ(ChromeConfig::gapModifierForAdvanceFraction(0.5), -2.25);
}

TEST(ChromeConfigDerived, CornerRadii) {
    // The radius is the roundness, forced into 0 to 1, times half the thickness: 0.5 at 60 gives
    // 15, and 2 counts as 1 and gives 30. A negative or NaN thickness gives 0, so no negative or
    // NaN radius comes out.
    const struct {
        double roundness;
        double thickness;
        double expected;
    } rows[] = {
        {1, 50, 25},  {0, 50, 0},  {0.5, 60, 15}, {2, 60, 30},   {-1, 60, 0},
        {nan, 60, 0}, {1, -10, 0}, {1, nan, 0},   {inf, 40, 20},
    };
    for (const auto& row : rows) {
        ChromeConfig config;
        // Set without a clamping pass, so the radius functions themselves must cope with a
        // roundness outside its band.
        config.cornerRoundness = row.roundness;
        EXPECT_EQ(config.panelCornerRadius(row.thickness), row.expected)
            << row.roundness << " at " << row.thickness;
        EXPECT_EQ(ChromeConfig::cornerRadius(row.roundness, row.thickness), row.expected)
            << row.roundness << " at " << row.thickness;
    }
}

TEST(ChromeConfigDerived, EffectivePresences) {
    using P = BarPresenceMode;
    // A stored presence wins over the flags. Without one, autoHide chooses between autoHide and
    // alwaysShown, and in fullscreen the answer is neverShown unless visibleInFullscreen is set,
    // whatever autoHide says.
    const struct {
        std::optional<P> normal;
        std::optional<P> fullscreen;
        bool autoHide;
        bool visibleInFullscreen;
        P expectedNormal;
        P expectedFullscreen;
    } rows[] = {
        {std::nullopt, std::nullopt, false, false, P::alwaysShown, P::neverShown},
        {std::nullopt, std::nullopt, true, false, P::autoHide, P::neverShown},
        {std::nullopt, std::nullopt, false, true, P::alwaysShown, P::alwaysShown},
        {std::nullopt, std::nullopt, true, true, P::autoHide, P::autoHide},
        {P::neverShown, P::alwaysShown, true, false, P::neverShown, P::alwaysShown},
        {P::alwaysShown, P::autoHide, true, true, P::alwaysShown, P::autoHide},
    };
    for (const auto& row : rows) {
        ChromeConfig config;
        config.normalPresence = row.normal;
        config.fullscreenPresence = row.fullscreen;
        config.autoHide = row.autoHide;
        config.visibleInFullscreen = row.visibleInFullscreen;
        EXPECT_EQ(config.effectiveNormalPresence(), row.expectedNormal);
        EXPECT_EQ(config.effectiveFullscreenPresence(), row.expectedFullscreen);
    }
    // Read from a document: no presence stored and auto-hide on.
    EXPECT_EQ(decodeOrFail(R"({"autoHide":true})", version(7)).effectiveNormalPresence(),
              P::autoHide);
}

TEST(BarPresenceMode, TextsAreExact) {
    // The order of the list is part of the expectation, not just its members.
    const std::vector<BarPresenceMode> expected{
        BarPresenceMode::alwaysShown, BarPresenceMode::autoHide, BarPresenceMode::neverShown};
    EXPECT_EQ(allBarPresenceModes(), expected);
    for (const auto mode : allBarPresenceModes()) {
        // Writing and parsing must be exact inverses, since presences are stored under these
        // texts.
        EXPECT_EQ(parseBarPresenceMode(toString(mode)), mode);
    }
    EXPECT_EQ(toString(BarPresenceMode::neverShown), "neverShown");
    // Matching is exact: other capitals or a shortened name give no mode. The record decoder turns
    // such a text into a failure instead of falling back to a default.
    for (const char* text : {"autohide", "AutoHide", "always", ""}) {
        EXPECT_EQ(parseBarPresenceMode(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace vorlane

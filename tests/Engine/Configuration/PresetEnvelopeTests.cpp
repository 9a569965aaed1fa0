// The preset envelope: the exact bytes of the writer (compact, keys sorted at every depth,
// escaped solidus, current version, parts lists only when present), its refusal of
// non-finite numbers, and strict reading of its three records.
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"

#include "tests/Engine/Configuration/ConfigSnapshotFixtures.h"

#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
namespace {

using namespace vorlane::testing;
using nlohmann::json;
using platform::DecodingError;
using platform::EncodingError;
using platform::JsonReader;
using Parts = std::optional<std::vector<PresetCarriedPart>>;

std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

Lockfile lockfileOf(const std::vector<std::string>& ids) {
    Lockfile lockfile;
    for (const auto& id : ids) {
        lockfile.extensions.push_back(
            LockfileEntry{id, SemanticVersion{1, 0, 0}, ExtensionSource::bundled(), "A"});
    }
    return lockfile;
}

const PresetMeta plainMeta{"Name", "Author", "About", std::nullopt};

std::string exported(const ConfigSnapshot& config, const PresetMeta& meta = plainMeta,
                     const Parts& carried = std::nullopt, const Parts& applied = std::nullopt) {
    return text(PresetEnvelopeIO::exportPreset(config, lockfileOf({flex}), meta, carried, applied));
}

ConfigSnapshot smallSnapshot() {
    return snapshotOf(flex, tower, chromeID, {"app.vorlane.source.apps"});
}

// An independent reader of the writer's output that checks what the format promises of the
// bytes themselves: no white space outside strings, object keys in ascending order of their
// decoded text at every depth, no solidus left unescaped. The first violation is reported
// with its offset.
class CanonicalTextChecker {
public:
    explicit CanonicalTextChecker(std::string_view text) : text_(text) {}

    std::string check() {
        value();
        if (problem_.empty() && pos_ != text_.size()) {
            fail("bytes after the top-level value");
        }
        return problem_;
    }

private:
    void fail(const std::string& what) {
        if (problem_.empty()) {
            problem_ = what + " at offset " + std::to_string(pos_);
        }
    }
    bool more() const { return problem_.empty() && pos_ < text_.size(); }
    char peek() const { return text_[pos_]; }

    void value() {
        if (!more()) {
            return fail("missing value");
        }
        const char c = peek();
        if (c == '{') {
            object();
        } else if (c == '[') {
            array();
        } else if (c == '"') {
            string();
        } else {
            scalar();
        }
    }

    void object() {
        ++pos_;
        std::optional<std::string> previous;
        if (more() && peek() == '}') {
            ++pos_;
            return;
        }
        while (more()) {
            if (peek() != '"') {
                return fail("expected a key");
            }
            const auto key = string();
            if (previous && !(*previous < key)) {
                return fail("key \"" + key + "\" not after \"" + *previous + "\"");
            }
            previous = key;
            if (!more() || peek() != ':') {
                return fail("expected ':'");
            }
            ++pos_;
            value();
            if (!more()) {
                return fail("unterminated object");
            }
            if (peek() == '}') {
                ++pos_;
                return;
            }
            if (peek() != ',') {
                return fail("expected ',' or '}'");
            }
            ++pos_;
        }
    }

    void array() {
        ++pos_;
        if (more() && peek() == ']') {
            ++pos_;
            return;
        }
        while (more()) {
            value();
            if (!more()) {
                return fail("unterminated array");
            }
            if (peek() == ']') {
                ++pos_;
                return;
            }
            if (peek() != ',') {
                return fail("expected ',' or ']'");
            }
            ++pos_;
        }
    }

    // Decodes the string; only the escapes a writer may produce for ASCII are expanded.
    std::string string() {
        ++pos_;
        std::string decoded;
        while (more()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return decoded;
            }
            if (c == '/') {
                fail("unescaped solidus");
                return decoded;
            }
            if (c != '\\') {
                decoded.push_back(c);
                continue;
            }
            if (!more()) {
                break;
            }
            const char e = text_[pos_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                decoded.push_back(e);
                break;
            case 'n':
                decoded.push_back('\n');
                break;
            case 't':
                decoded.push_back('\t');
                break;
            case 'u':
                decoded += "\\u" + std::string(text_.substr(pos_, 4));
                pos_ += 4;
                break;
            default:
                decoded.push_back(e);
            }
        }
        fail("unterminated string");
        return decoded;
    }

    void scalar() {
        const auto start = pos_;
        while (pos_ < text_.size() &&
               std::string_view("-+.0123456789eEtruefalsn").find(text_[pos_]) !=
                   std::string_view::npos) {
            ++pos_;
        }
        if (pos_ == start) {
            fail("unexpected byte '" + std::string(1, text_[pos_]) + "'");
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string problem_;
};

TEST(PresetEnvelopeExport, WritesCompactSortedEscapedTextAtEveryDepth) {
    // Keys that sort differently by their escaped and their decoded text, nested three levels
    // down inside the configuration, and solidi in keys and values.
    auto config = smallSnapshot();
    config.layoutManager.settings.values.emplace("b", SettingsValue::integer(1));
    config.layoutManager.settings.values.emplace("a/z", SettingsValue::text("x/y"));
    config.layoutManager.settings.values.emplace("a0", SettingsValue::real(1.0));
    config.layoutManager.settings.values.emplace("A", SettingsValue::boolean(false));
    config.chrome.itemSize = 40.0;
    const PresetMeta meta{"Dock/Home", "Ann", "a \"quoted\" /path/", "build/42"};
    const std::vector<PresetCarriedPart> parts{{"chrome/look", "Look"}, {"items", "Items"}};

    const auto output = exported(config, meta, parts, parts);

    EXPECT_EQ(CanonicalTextChecker(output).check(), "") << output;
    EXPECT_NE(output.back(), '\n');
    // The settings keys in decoded order: "A" < "a/z" < "a0" < "b" ('/' sorts before '0').
    const auto a = output.find(R"("A":)");
    const auto slash = output.find(R"("a\/z":)");
    const auto zero = output.find(R"("a0":)");
    const auto b = output.find(R"("b":)");
    ASSERT_NE(slash, std::string::npos) << output;
    EXPECT_LT(a, slash);
    EXPECT_LT(slash, zero);
    EXPECT_LT(zero, b);
    EXPECT_NE(output.find(R"("x\/y")"), std::string::npos) << output;
    EXPECT_NE(output.find(R"("formatVersion":7,)"), std::string::npos) << output;
}

TEST(PresetEnvelopeExport, WritesTheEnvelopeMembersExactly) {
    // The lockfile and meta are small enough to pin byte for byte; the configuration is only
    // located, since its own writer is tested with its record.
    const std::string lockfileText =
        R"("lockfile":{"extensions":[{"id":"app.vorlane.layout.flex","source":{"bundled":{}},)"
        R"("trustClass":"A","version":{"major":1,"minor":0,"patch":0}}]},)";
    const struct {
        std::string name;
        PresetMeta meta;
        Parts carried;
        Parts applied;
        std::string prefix;
        std::string suffix;
    } rows[] = {
        {"no parts lists, no build", plainMeta, std::nullopt, std::nullopt, R"({"config":{)",
         R"(,"formatVersion":7,)" + lockfileText +
             R"("meta":{"author":"Author","description":"About","name":"Name"}})"},
        {"an empty carried list is written", PresetMeta{"N", "", "", "b1"},
         std::vector<PresetCarriedPart>{}, std::nullopt, R"({"carriedParts":[],"config":{)",
         R"("meta":{"author":"","description":"","name":"N","writtenByBuild":"b1"}})"},
        {"both lists, members sorted", plainMeta, std::vector<PresetCarriedPart>{{"x", "X"}},
         std::vector<PresetCarriedPart>{{"a/b", "A\\/B"}},
         R"({"appliedParts":[{"authorTitle":"A\\\/B","id":"a\/b"}],)"
         R"("carriedParts":[{"authorTitle":"X","id":"x"}],"config":{)",
         R"("meta":{"author":"Author","description":"About","name":"Name"}})"},
        {"solidus and quote in meta texts", PresetMeta{"/", "\"/\"", "\\", "//"}, std::nullopt,
         std::nullopt, R"({"config":{)",
         R"("meta":{"author":"\"\/\"","description":"\\","name":"\/",)"
         R"("writtenByBuild":"\/\/"}})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto output = exported(smallSnapshot(), row.meta, row.carried, row.applied);
        EXPECT_EQ(output.substr(0, row.prefix.size()), row.prefix) << output;
        ASSERT_GE(output.size(), row.suffix.size());
        EXPECT_EQ(output.substr(output.size() - row.suffix.size()), row.suffix) << output;
        EXPECT_EQ(CanonicalTextChecker(output).check(), "") << output;
    }
}

TEST(PresetEnvelopeExport, ReadsBackWhatItWrote) {
    auto config = smallSnapshot();
    config.extensionSettings.push_back(ExtensionSelection{"ext/with/slash", bagWith("key/one", 7)});
    config.chrome.edgeInset = 3.5;
    const PresetMeta meta{"a/b\\/c", "\xC3\xA9/", "", std::nullopt};
    const Lockfile lockfile = lockfileOf({flex, tower, chromeID});
    const struct {
        Parts carried;
        Parts applied;
    } rows[] = {
        {std::nullopt, std::nullopt},
        {std::vector<PresetCarriedPart>{}, std::nullopt},
        {std::nullopt, std::vector<PresetCarriedPart>{}},
        {std::vector<PresetCarriedPart>{{"p/1", "One"}}, std::vector<PresetCarriedPart>{{"q", ""}}},
    };
    for (const auto& row : rows) {
        const auto bytes =
            PresetEnvelopeIO::exportPreset(config, lockfile, meta, row.carried, row.applied);
        const auto document = JsonReader::parse(std::span<const std::uint8_t>(bytes));
        PresetEnvelope read;
        fromJson(JsonReader(document), read);
        EXPECT_EQ(read, (PresetEnvelope{7, meta, lockfile, config, row.carried, row.applied}))
            << text(bytes);
    }
}

TEST(PresetEnvelopeExport, RefusesNonFiniteNumbersAnywhereInTheConfiguration) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::string name;
        std::function<void(ConfigSnapshot&)> spoil;
    } rows[] = {
        {"infinite chrome length", [&](ConfigSnapshot& c) { c.chrome.edgeInset = inf; }},
        {"negative infinite chrome gap", [&](ConfigSnapshot& c) { c.chrome.gapModifier = -inf; }},
        {"NaN chrome opacity", [&](ConfigSnapshot& c) { c.chrome.surfaceOpacity = nan; }},
        {"NaN in a source's settings",
         [&](ConfigSnapshot& c) {
             c.sources.front().settings.values.emplace("r", SettingsValue::real(nan));
         }},
        {"infinity in extension settings",
         [&](ConfigSnapshot& c) {
             SettingsBag bag;
             bag.values.emplace("r", SettingsValue::real(inf));
             c.extensionSettings.push_back(ExtensionSelection{"x", bag});
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto config = smallSnapshot();
        row.spoil(config);
        EXPECT_THROW(PresetEnvelopeIO::exportPreset(config, lockfileOf({flex}), plainMeta),
                     EncodingError);
    }
}

TEST(PresetEnvelopeRecords, ReadOptionalMembersAndIgnoreUnknownKeys) {
    const auto meta = [](const std::string& body) {
        const auto document = JsonReader::parse(body);
        PresetMeta value;
        fromJson(JsonReader(document), value);
        return value;
    };
    EXPECT_EQ(meta(R"({"name":"N","author":"A","description":"D","writtenByBuild":null})"),
              (PresetMeta{"N", "A", "D", std::nullopt}));
    EXPECT_EQ(meta(R"({"name":"N","author":"A","description":"D","extra":1})"),
              (PresetMeta{"N", "A", "D", std::nullopt}));
    EXPECT_EQ(meta(R"({"name":"N","author":"","description":"","writtenByBuild":"7"})"),
              (PresetMeta{"N", "", "", "7"}));

    const auto document = JsonReader::parse(R"({"id":"i","authorTitle":"T","more":[1]})");
    PresetCarriedPart part;
    fromJson(JsonReader(document), part);
    EXPECT_EQ(part, (PresetCarriedPart{"i", "T"}));
}

TEST(PresetEnvelopeRecords, FailOnMissingOrMistypedRequiredMembers) {
    const auto fails = [](const std::string& body, auto record) {
        const auto document = JsonReader::parse(body);
        try {
            fromJson(JsonReader(document), record);
        } catch (const DecodingError&) {
            return true;
        }
        return false;
    };
    const std::string metaRows[] = {
        R"({"author":"A","description":"D"})",
        R"({"name":"N","description":"D"})",
        R"({"name":"N","author":"A"})",
        R"({"name":1,"author":"A","description":"D"})",
        R"({"name":"N","author":"A","description":"D","writtenByBuild":3})",
        R"(["N","A","D"])",
    };
    for (const auto& row : metaRows) {
        EXPECT_TRUE(fails(row, PresetMeta{})) << row;
    }
    const std::string partRows[] = {R"({"id":"i"})", R"({"authorTitle":"T"})",
                                    R"({"id":"i","authorTitle":null})"};
    for (const auto& row : partRows) {
        EXPECT_TRUE(fails(row, PresetCarriedPart{})) << row;
    }

    // The envelope: each required member missing in turn, and a parts list of the wrong type.
    const auto valid = json::parse(exported(smallSnapshot()));
    for (const auto* key : {"formatVersion", "meta", "lockfile", "config"}) {
        auto document = valid;
        document.erase(key);
        EXPECT_TRUE(fails(document.dump(), PresetEnvelope{})) << key;
    }
    for (const auto* key : {"carriedParts", "appliedParts"}) {
        auto document = valid;
        document[key] = json::object();
        EXPECT_TRUE(fails(document.dump(), PresetEnvelope{})) << key;
        document[key] = nullptr;
        EXPECT_FALSE(fails(document.dump(), PresetEnvelope{})) << key;
    }
    auto fractional = valid;
    fractional["formatVersion"] = 6.5;
    EXPECT_TRUE(fails(fractional.dump(), PresetEnvelope{}));
}

TEST(PresetEnvelopeRecords, CompareTextsByCanonicalEquivalence) {
    const std::string composed = "Caf\xC3\xA9";    // é as one code point
    const std::string decomposed = "Cafe\xCC\x81"; // e + combining acute
    EXPECT_EQ((PresetMeta{composed, "", "", composed}),
              (PresetMeta{decomposed, "", "", decomposed}));
    EXPECT_EQ((PresetCarriedPart{composed, "t"}), (PresetCarriedPart{decomposed, "t"}));

    const PresetMeta base{"n", "a", "d", std::nullopt};
    EXPECT_NE(base, (PresetMeta{"n", "a", "d", ""}));
    EXPECT_NE(base, (PresetMeta{"n", "a", "e", std::nullopt}));
    EXPECT_NE((PresetCarriedPart{"i", "t"}), (PresetCarriedPart{"i", "T"}));

    const PresetEnvelope envelope{
        7, base, lockfileOf({flex}), smallSnapshot(), std::nullopt, std::nullopt};
    auto emptyList = envelope;
    emptyList.carriedParts = std::vector<PresetCarriedPart>{};
    EXPECT_NE(envelope, emptyList);
    auto otherVersion = envelope;
    otherVersion.formatVersion = 6;
    EXPECT_NE(envelope, otherVersion);
    auto applied = envelope;
    applied.appliedParts = std::vector<PresetCarriedPart>{{"x", "X"}};
    EXPECT_NE(envelope, applied);
}

} // namespace
} // namespace vorlane

// The browser profile rules (display names, title matching, initials, packed colours) and the
// catalogue reader: its stable order, its skipping rules, and parsing only changed contents.
#include "Sources/Decorations/BrowserProfile.h"
#include "Sources/Decorations/BrowserProfileCatalog.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using namespace BrowserProfilePolicy;

BrowserProfile named(std::string name, std::optional<CodableColor> color = std::nullopt) {
    return BrowserProfile{std::move(name), std::nullopt, std::nullopt, color};
}

TEST(BrowserProfilePolicy, DisplayNamesLongestFirstInStableOrder) {
    const BrowserProfile work{"Work", "Blue Team", "Blue", std::nullopt};
    EXPECT_EQ(displayNames(work), (std::vector<std::string>{"Blue Team (Work)", "Blue (Work)",
                                                            "Blue Team", "Blue", "Work"}));
    // Trimmed, and candidates with an empty part left out.
    const BrowserProfile spaced{" \tHome\u00A0", std::string("  "), std::nullopt, std::nullopt};
    EXPECT_EQ(displayNames(spaced), (std::vector<std::string>{"Home"}));
    // Length counts user-perceived characters: "Zoë" (with a combining accent) is three long.
    const BrowserProfile accents{"Zoe\u0308", "Abcd", std::nullopt, std::nullopt};
    EXPECT_EQ(displayNames(accents),
              (std::vector<std::string>{"Abcd (Zoe\u0308)", "Abcd", "Zoe\u0308"}));
}

TEST(BrowserProfilePolicy, TitlesMatchOnTheTextAfterTheLastSeparator) {
    const CodableColor blue{0.0, 0.0, 1.0, 1.0};
    const std::vector<BrowserProfile> two{named("Personal"), named("Work", blue)};
    struct Case {
        std::string title;
        std::optional<std::string> profile;
    };
    const std::vector<Case> cases{
        {"Inbox - Work", "Work"},         {"Report - Notes - Work", "Work"},
        {"Work - Notes", std::nullopt},   {"Inbox-Work", std::nullopt},
        {"Inbox - ", std::nullopt},       {"Inbox -    ", std::nullopt},
        {"Inbox - work", std::nullopt},   {"Inbox -  Work \t", "Work"},
        {"Inbox - Personal", "Personal"},
    };
    for (const auto& c : cases) {
        const auto found = profile(c.title, two);
        EXPECT_EQ(found ? std::optional(found->name) : std::nullopt, c.profile) << c.title;
    }
    EXPECT_EQ(mark("Inbox - Work", two), (BrowserProfileMark{"W", blue}));
    EXPECT_EQ(mark("Inbox - Personal", two), (BrowserProfileMark{"P", fallbackTint()}));
    EXPECT_EQ(fallbackTint(), (CodableColor{0.45, 0.45, 0.47, 1.0}));
    EXPECT_EQ(mark("Inbox - Work", {named("Work")}), std::nullopt);

    // Canonically equivalent spellings match; a shared display name goes to the first profile.
    const std::vector<BrowserProfile> composed{named("Caf\u00E9"), named("Cafe\u0301", blue)};
    EXPECT_EQ(profile("x - Cafe\u0301", composed)->name, "Caf\u00E9");
    // A blank name has no initials, so no mark.
    EXPECT_EQ(
        mark("x - Team", {BrowserProfile{" ", "Team", std::nullopt, std::nullopt}, named("Other")}),
        std::nullopt);
}

TEST(BrowserProfilePolicy, Initials) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"personal", "P"}, {"jo", "JO"},     {"Work Laptop Two", "WL"},   {"", ""},
        {" \n\t ", ""},    {"ab\ncd", "AC"}, {"\u00E9t\u00E9", "\u00C9"}, {"stra\u00DFe x", "SX"},
        {"\u00DF", "SS"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(initials(name), expected) << name;
    }
}

TEST(BrowserProfilePolicy, PackedColours) {
    const CodableColor expected{0.2, 0.4, 0.6, 1.0};
    const std::uint32_t pattern = 0xFF336699u;
    EXPECT_EQ(color(static_cast<std::int64_t>(pattern)), expected);
    EXPECT_EQ(color(static_cast<std::int32_t>(pattern)), expected);
    EXPECT_EQ(color((std::int64_t{0x7} << 32) | pattern), expected);
    EXPECT_EQ(color(0), (CodableColor{0, 0, 0, 0}));
}

TEST(BrowserProfileCatalog, ParsesEntriesInKeyOrderAndSkipsWhatIsNotAProfile) {
    const auto profiles = BrowserProfileCatalog::parse(R"({"profile":{"info_cache":{
        "Profile 2":{"name":"Work","profile_highlight_color":-13408615,"gaia_name":"Blue Team",
                     "gaia_given_name":"Blue"},
        "Default":{"name":"Personal","profile_highlight_color":"red"},
        "Profile 3":{"name":""},
        "Profile 4":{"name":7},
        "Profile 5":"not an object",
        "Profile 1":{"name":" ","gaia_name":3}}},"other":1})");
    ASSERT_EQ(profiles.size(), 3u);
    EXPECT_EQ(profiles[0], named("Personal"));
    EXPECT_EQ(profiles[1], named(" "));
    EXPECT_EQ(profiles[2],
              (BrowserProfile{"Work", "Blue Team", "Blue", CodableColor{0.2, 0.4, 0.6, 1.0}}));
    for (const char* bad : {"", "[]", "{\"profile\":[]}", "{\"profile\":{\"info_cache\":1}}",
                            "{\"profile\":{}}", "{not json"}) {
        EXPECT_TRUE(BrowserProfileCatalog::parse(bad).empty()) << bad;
    }
}

class CatalogFile : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "vorlane-catalog-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        ExecutorFixture::TearDown();
    }
    void write(const std::string& text) { std::ofstream(folder / "Local State") << text; }

    fs::path folder;
};

TEST_F(CatalogFile, TheFileIsParsedAgainOnlyWhenItChanged) {
    BrowserProfileCatalog catalog(folder / "Local State");
    EXPECT_TRUE(catalog.profiles().empty()) << "no file yet";
    EXPECT_EQ(catalog.parseCount(), 0);

    const std::string one = R"({"profile":{"info_cache":{"b":{"name":"B"},"a":{"name":"A"}}}})";
    write(one);
    EXPECT_EQ(catalog.profiles(), (std::vector{named("A"), named("B")}));
    EXPECT_EQ(catalog.profiles(), (std::vector{named("A"), named("B")}));
    EXPECT_EQ(catalog.parseCount(), 1);

    write(R"({"profile":{"info_cache":{"a":{"name":"A"}}}})");
    EXPECT_EQ(catalog.profiles(), (std::vector{named("A")}));
    EXPECT_EQ(catalog.parseCount(), 2);

    fs::remove(folder / "Local State");
    EXPECT_TRUE(catalog.profiles().empty());
    write(one);
    EXPECT_EQ(catalog.profiles().size(), 2u);
    EXPECT_EQ(catalog.parseCount(), 3);

    // A folder where the file should be reads as no catalogue.
    fs::remove(folder / "Local State");
    fs::create_directory(folder / "Local State");
    EXPECT_TRUE(catalog.profiles().empty());
}

} // namespace
} // namespace vorlane

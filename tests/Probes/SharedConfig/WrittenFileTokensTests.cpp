// The token tally of written files: each file counts the distinct tokens its text holds, a
// package through its configuration entry, and a file that cannot be searched is listed rather
// than counted clean.
#include "Probes/SharedConfig/WrittenFileTokens.h"

#include "Engine/Configuration/PresetPackage.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using vorlane::test_support::ScratchFolder;

std::vector<std::uint8_t> tallyBytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void writeTallyFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(WrittenFileTokens, EachFileCountsTheTokensItsTextHolds) {
    const ScratchFolder folder("vorlane-token-tally");
    const std::vector<std::string> tokens{"ka:1", "ka:2", "ka:3"};
    // Repeats of one token count once; the package's compressed bytes are no text, so it counts
    // only when read through its configuration entry.
    const std::string config = R"({"config":{"groups":["ka:1","ka:1","ka:2","ka:2","ka:2"]}})";
    const auto package = PresetPackage::write(tallyBytes(config));
    const auto damaged = std::vector<std::uint8_t>(package.begin(), package.begin() + 12);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t found;
        bool unsearched;
    };
    const std::vector<Case> cases{
        {"loose.vorlanepreset", tallyBytes(config), 2, false},
        {"packed.vorlanepreset", package, 2, false},
        {"clean.json", tallyBytes(R"({"config":{}})"), 0, false},
        {"all.json", tallyBytes("ka:3 ka:2 ka:1"), 3, false},
        {"damaged.vorlanepreset", damaged, 0, true},
        {"binary.json", {'{', 0, 0xff, 'k', 'a', ':', '1'}, 0, true},
    };
    std::vector<fs::path> files;
    for (const auto& c : cases) {
        writeTallyFile(folder.path() / c.name, c.bytes);
        files.push_back(folder.path() / c.name);
    }
    files.push_back(folder.path() / "missing.json");
    const auto tally = tallyTokensByFile(files, tokens);
    for (const auto& c : cases) {
        ASSERT_TRUE(tally.found.contains(c.name)) << c.name;
        EXPECT_EQ(tally.found.at(c.name), c.found) << c.name;
    }
    EXPECT_EQ(tally.found.at("missing.json"), 0u);
    EXPECT_EQ(tally.unsearched, (std::vector<std::string>{"unsearched:binary.json",
                                                          "unsearched:damaged.vorlanepreset",
                                                          "unsearched:missing.json"}));
}

// A retained version in a subfolder can share a name with a file searched earlier: the later
// reading stands, so an unreadable earlier one is no longer listed.
TEST(WrittenFileTokens, ALaterFileOfTheSameNameReplacesTheEarlierReading) {
    const ScratchFolder folder("vorlane-token-tally");
    writeTallyFile(folder.path() / "later" / "config.json", tallyBytes("kb:1"));
    const auto tally = tallyTokensByFile(
        {folder.path() / "config.json", folder.path() / "later" / "config.json"}, {"kb:1"});
    EXPECT_EQ(tally.found, (std::map<std::string, std::size_t>{{"config.json", 1}}));
    EXPECT_TRUE(tally.unsearched.empty());
    const auto reversed = tallyTokensByFile(
        {folder.path() / "later" / "config.json", folder.path() / "config.json"}, {"kb:1"});
    EXPECT_EQ(reversed.found.at("config.json"), 0u);
    EXPECT_EQ(reversed.unsearched, (std::vector<std::string>{"unsearched:config.json"}));
}

} // namespace
} // namespace vorlane::probes

// The no override check's reading of configuration files: the override lists a file declares
// and their entries, whether it still carries the bar's behaviour, and which files are shaped
// like a configuration.
#include "Probes/SharedConfig/NoOverrideProbe.h"

#include "Engine/Configuration/PresetPackage.h"
#include "Platform/Storage/AtomicFile.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using vorlane::test_support::ScratchFolder;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(NoOverrideFiles, AnOverrideListCountsWhateverItsValueAndEntriesCountOnlyInArrays) {
    struct Case {
        std::string text;
        // The names are expected in a fixed order, overrides, membershipOverrides,
        // renderOverrides, whatever order the file has. The third case writes renderOverrides
        // first and still expects it last.
        Names declared;
        std::size_t entries;
    };
    // In the third case the null list is declared but adds no entries, so the count is 2 + 1 + 0 =
    // 3. Lists outside a top-level "config" object, or inside an array at the top, are neither
    // declared nor counted.
    for (const auto& c : std::vector<Case>{
             {R"({"config":{}})", {}, 0},
             {R"({"config":{"overrides":[]}})", {"overrides"}, 0},
             {R"({"config":{"renderOverrides":[1,2],"overrides":[1],"membershipOverrides":null}})",
              {"overrides", "membershipOverrides", "renderOverrides"},
              3},
             {R"({"config":{"overrides":[1,2,3,4],"membershipOverrides":[1,2,3,4,5]}})",
              {"overrides", "membershipOverrides"},
              9},
             {R"({"overrides":[1]})", {}, 0},
             {R"([{"config":{"overrides":[1]}}])", {}, 0},
             {"not json", {}, 0}}) {
        EXPECT_EQ(declaredOverrideLists(bytesOf(c.text)), c.declared) << c.text;
        EXPECT_EQ(overrideEntryCount(bytesOf(c.text)), c.entries) << c.text;
        // The package is written from the text as it stands, even from "not json", and must read
        // just as the loose bytes do.
        const auto package = PresetPackage::write(bytesOf(c.text));
        EXPECT_EQ(declaredOverrideLists(package), c.declared) << "packaged " << c.text;
        EXPECT_EQ(overrideEntryCount(package), c.entries) << "packaged " << c.text;
    }
}

TEST(NoOverrideFiles, TheSeedsConfigurationCarriesBehaviourAndAnUnreadableFileDoesNot) {
    const auto seeded = platform::readFile(fs::path(VORLANE_PROBE_SEED_CONFIG))
                            .value_or(std::vector<std::uint8_t>{});
    // A seed that could not be read becomes an empty vector above, so the test stops here instead
    // of blaming the behaviour check for a missing file.
    ASSERT_FALSE(seeded.empty());
    EXPECT_TRUE(carriesBehaviour(seeded));
    EXPECT_TRUE(carriesBehaviour(PresetPackage::write(seeded)));
    EXPECT_FALSE(carriesBehaviour(bytesOf("")));
    // An empty configuration is readable but has nothing in it that counts as behaviour.
    EXPECT_FALSE(carriesBehaviour(bytesOf(R"({"config":{}})")));
}

TEST(NoOverrideFiles, OnlyFilesHoldingAConfigurationAreShapedLikeOne) {
    ScratchFolder scratch("vorlane-test-no-override");
    fs::create_directories(scratch.path() / "nested");
    // Each of these streams is a temporary that closes at the end of its statement, so the files
    // are complete on disk before the folder is searched.
    std::ofstream(scratch.path() / "b.vorlanepreset") << R"({"config":{}})";
    // This is valid JSON without a "config" member, so it must be left out.
    std::ofstream(scratch.path() / "history-index.json") << R"({"entries":[]})";
    // The member's presence is enough: a null configuration still counts, and the file is found
    // one folder down.
    std::ofstream(scratch.path() / "nested" / "a.json") << R"({"config":null})";
    // The word alone does not make a configuration, since this text is not JSON.
    std::ofstream(scratch.path() / "text.txt") << "config";
    const auto package = PresetPackage::write(bytesOf(R"({"config":{}})"));
    platform::writeFileAtomically(scratch.path() / "c.vorlanepreset", package);
    EXPECT_EQ(configurationShapedFiles(scratch.path()),
              (std::vector<fs::path>{scratch.path() / "b.vorlanepreset",
                                     scratch.path() / "c.vorlanepreset",
                                     scratch.path() / "nested" / "a.json"}));
    // A folder that does not exist gives an empty list and no exception.
    EXPECT_TRUE(configurationShapedFiles(scratch.path() / "missing").empty());
}

} // namespace
} // namespace vorlane::probes

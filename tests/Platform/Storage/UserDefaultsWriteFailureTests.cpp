// A suite file that cannot be written: the change is kept and reads back, the failure is told
// with the file and why, nothing on disk changes, and once the file can be written the next
// change or a retry writes everything the suite holds.
#include "Platform/Storage/UserDefaults.h"
#include "tests/Support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace vorlane::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

std::string suiteFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How the suite comes to write again once its folder is back.
struct WriteAgainCase {
    std::string name;
    std::function<void(JsonFileUserDefaults&)> writeAgain;
};

class JsonFileUserDefaultsWriteFailure : public ::testing::TestWithParam<WriteAgainCase> {};

// A file where the folder should be makes every save fail, for root as for anyone.
TEST_P(JsonFileUserDefaultsWriteFailure, KeepsTheChangeTellsTheFailureAndWritesItOnceItCan) {
    const test_support::ScratchFolder scratch("vorlane-defaults-write");
    const fs::path folder = scratch.path() / "defaults";
    const fs::path file = folder / "s.json";
    JsonFileUserDefaults defaults(folder, "s");
    defaults.set("kept", std::int64_t{1});
    defaults.set("replaced", "old");
    EXPECT_EQ(defaults.pendingWriteFailure(), std::nullopt);

    fs::rename(folder, scratch.path() / "moved");
    std::ofstream(folder) << "in the way";

    EXPECT_NO_THROW(defaults.set("added", true));
    EXPECT_NO_THROW(defaults.set("replaced", "new"));
    EXPECT_NO_THROW(defaults.remove("kept"));
    EXPECT_NO_THROW(defaults.set("spare", true));
    EXPECT_NO_THROW(defaults.retryPendingWrite());
    EXPECT_THAT(defaults.keys(), ElementsAre("added", "replaced", "spare"));
    EXPECT_EQ(defaults.boolean("added"), true);
    EXPECT_EQ(defaults.string("replaced"), "new");
    EXPECT_EQ(defaults.pendingWriteFailure(), (DefaultsWriteFailure{file, "Not a directory"}));
    EXPECT_EQ(suiteFileText(folder), "in the way");
    const JsonFileUserDefaults before(scratch.path() / "moved", "s");
    EXPECT_EQ(before.string("replaced"), "old") << "the file kept what was last written";
    EXPECT_EQ(before.int64("kept"), 1);

    fs::remove(folder);
    fs::rename(scratch.path() / "moved", folder);
    GetParam().writeAgain(defaults);
    EXPECT_EQ(defaults.pendingWriteFailure(), std::nullopt);
    const JsonFileUserDefaults after(folder, "s");
    EXPECT_EQ(after.boolean("added"), true);
    EXPECT_EQ(after.string("replaced"), "new");
    EXPECT_FALSE(after.contains("kept"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFileUserDefaultsWriteFailure,
    ::testing::Values(
        WriteAgainCase{"retry", [](JsonFileUserDefaults& d) { d.retryPendingWrite(); }},
        WriteAgainCase{"nextChange", [](JsonFileUserDefaults& d) { d.set("later", true); }},
        WriteAgainCase{"nextRemoval", [](JsonFileUserDefaults& d) { d.remove("spare"); }}),
    [](const auto& info) { return info.param.name; });

TEST(JsonFileUserDefaultsWriteFailure, ARemovalOfEverythingThatFailsIsWrittenAsAnEmptySuite) {
    const test_support::ScratchFolder scratch("vorlane-defaults-remove");
    const fs::path folder = scratch.path() / "defaults";
    JsonFileUserDefaults defaults(folder, "s");
    defaults.set("k", true);
    // A folder where the file should be cannot be removed as a file.
    fs::remove(folder / "s.json");
    fs::create_directory(folder / "s.json");
    std::ofstream(folder / "s.json" / "inside") << "x";

    EXPECT_NO_THROW(defaults.removeAll());
    EXPECT_THAT(defaults.keys(), ::testing::IsEmpty());
    ASSERT_TRUE(defaults.pendingWriteFailure().has_value());
    EXPECT_EQ(defaults.pendingWriteFailure()->file, folder / "s.json");

    fs::remove_all(folder / "s.json");
    defaults.retryPendingWrite();
    EXPECT_EQ(defaults.pendingWriteFailure(), std::nullopt);
    EXPECT_THAT(JsonFileUserDefaults(folder, "s").keys(), ::testing::IsEmpty());
    EXPECT_TRUE(fs::is_regular_file(folder / "s.json"));
}

} // namespace
} // namespace vorlane::platform

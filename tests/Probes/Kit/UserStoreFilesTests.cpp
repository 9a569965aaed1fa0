// The user's own store files as the probes keep their promise to leave them alone: read where
// they were recorded, and any change of their bytes, a file appearing or one going counts as
// touched.
#include "Probes/Kit/UserStoreFiles.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using vorlane::test_support::ScratchFolder;

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class UserStoreFilesTest : public ::testing::Test {
protected:
    ScratchFolder folder{"vorlane-test-user-stores"};
    UserStoreLocations locations{folder.path() / "config.vorlanepreset",
                                 folder.path() / "state.json"};
};

TEST_F(UserStoreFilesTest, UnchangedFilesAreUntouched) {
    write(locations.configuration, "config");
    write(locations.barState, "{}");
    const auto files = UserStoreFiles::read(locations);
    ASSERT_TRUE(files.configuration.has_value());
    ASSERT_TRUE(files.barState.has_value());
    EXPECT_TRUE(files.configurationUntouched());
    EXPECT_TRUE(files.barStateUntouched());
}

TEST_F(UserStoreFilesTest, NewBytesAFileAppearingAndAFileGoingAreTouches) {
    write(locations.configuration, "config");
    const auto files = UserStoreFiles::read(locations);
    EXPECT_FALSE(files.barState.has_value());

    write(locations.configuration, "configuration");
    write(locations.barState, "{}");
    EXPECT_FALSE(files.configurationUntouched());
    EXPECT_FALSE(files.barStateUntouched());

    const auto later = UserStoreFiles::read(locations);
    fs::remove(locations.configuration);
    EXPECT_FALSE(later.configurationUntouched());
    EXPECT_TRUE(later.barStateUntouched());
}

TEST_F(UserStoreFilesTest, FilesThatNeverExistedStayUntouched) {
    const auto files = UserStoreFiles::read(locations);
    EXPECT_TRUE(files.configurationUntouched());
    EXPECT_TRUE(files.barStateUntouched());
    // A folder where the bar state should be is no bar state, before and after.
    fs::create_directories(locations.barState);
    EXPECT_FALSE(readBarStateBytes(locations.barState).has_value());
}

} // namespace
} // namespace vorlane::probes

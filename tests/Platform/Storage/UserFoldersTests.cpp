// Where a file dialog opens: the user's documents folder as the desktop names it, else home.
#include "Platform/Storage/UserFolders.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vorlane {
namespace {

// Sets a variable of the environment for the test, and puts back what was there.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* was = std::getenv(name)) {
            before_ = was;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (before_) {
            ::setenv(name_, before_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

TEST(UserFoldersTest, AFileDialogOpensInTheDocumentsFolderElseAtHome) {
    const test_support::ScratchFolder scratch("vorlane-user-folders");
    const auto home = scratch.path() / "home";
    const auto config = scratch.path() / "config";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(config);
    const EnvironmentVariable homeVariable("HOME", home.string());
    const EnvironmentVariable configVariable("XDG_CONFIG_HOME", config.string());

    EXPECT_EQ(platform::fileDialogFolder(), home) << "no documents folder yet";

    std::filesystem::create_directories(home / "Documents");
    EXPECT_EQ(platform::fileDialogFolder(), home / "Documents");

    // The desktop's own name for the folder, wherever the user keeps it.
    std::filesystem::create_directories(home / "Papers");
    std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    EXPECT_EQ(platform::fileDialogFolder(), home / "Papers");

    std::filesystem::remove(home / "Papers");
    EXPECT_EQ(platform::fileDialogFolder(), home) << "a named folder that is gone";
}

} // namespace
} // namespace vorlane

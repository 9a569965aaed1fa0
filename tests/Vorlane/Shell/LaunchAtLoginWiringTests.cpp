// The delegate's launch-at-login change over the program-wide preference and a real autostart
// entry: the entry is written and removed, and a refused change warns and keeps the old state.
#include "Platform/Startup/LoginItem.h"
#include "Vorlane/Shell/ShellWiring.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Vorlane/Shell/ShellFakes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vorlane::shell {
namespace {

// The fixture builds a delegate whose launch-at-login dependency is a real chain:
// HostedLaunchAtLogin around LaunchAtLogin, which gets the harness's defaults and an
// XdgAutostartLoginItem writing below a scratch folder. Tests go in through writeLaunchAtLogin and
// readLaunchAtLogin, then look at the entry file and at the alerts the harness recorded. The bool
// from writeLaunchAtLogin is the state after the change, not a success flag.
class LaunchAtLoginWiring : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "login-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // The scratch folder goes first and the base fixture last, the reverse of SetUp.
        std::filesystem::remove_all(root);
        ExecutorFixture::TearDown();
    }

    std::shared_ptr<AppDelegate> delegateOver(const std::filesystem::path& configHome) {
        // The registrar is kept in the fixture so that a test can ask it for entryPath() and need
        // not spell out the file's location.
        registrar = std::make_shared<platform::XdgAutostartLoginItem>(
            configHome, "vorlane", "Vorlane", "/usr/bin/Vorlane");
        // The dependency has to be in place before make() is called, since the delegate is built
        // there.
        harness.deps.launchAtLogin = std::make_shared<HostedLaunchAtLogin>(
            std::make_shared<LaunchAtLogin>(harness.defaults, registrar));
        return harness.make();
    }

    std::filesystem::path root;
    fakes::ShellHarness harness{executor};
    std::shared_ptr<platform::XdgAutostartLoginItem> registrar;
};

TEST_F(LaunchAtLoginWiring, TurningOnWritesTheEntryAndTurningOffRemovesIt) {
    auto delegate = delegateOver(root);
    EXPECT_TRUE(writeLaunchAtLogin(delegate, true));
    EXPECT_TRUE(std::filesystem::is_regular_file(registrar->entryPath()));
    EXPECT_TRUE(readLaunchAtLogin(delegate));
    // False is the successful answer here, because launch at login is now off.
    EXPECT_FALSE(writeLaunchAtLogin(delegate, false));
    EXPECT_FALSE(std::filesystem::exists(registrar->entryPath()));
    EXPECT_TRUE(harness.alerts->shown().empty());
}

TEST_F(LaunchAtLoginWiring, ARefusedChangeWarnsOnceAndReadsOff) {
    { std::ofstream blocker(root / "file"); }
    // The configuration home is a regular file, so no autostart folder can be made below it.
    auto delegate = delegateOver(root / "file");
    // On was asked for and false comes back: the change was refused and the old state holds.
    EXPECT_FALSE(writeLaunchAtLogin(delegate, true));
    EXPECT_FALSE(readLaunchAtLogin(delegate));
    // The count is taken after both the write and the read, so a read that warned again would make
    // it 2. ASSERT stops the test before an empty list is indexed.
    ASSERT_EQ(harness.alerts->shown().size(), 1u);
    EXPECT_EQ(harness.alerts->shown()[0].messageText, LaunchAtLoginFailure::message);
    EXPECT_EQ(harness.alerts->shown()[0].informativeText, LaunchAtLoginFailure::informativeText);
}

} // namespace
} // namespace vorlane::shell

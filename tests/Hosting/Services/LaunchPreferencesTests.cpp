// Launch at login over a real autostart entry in a scratch XDG_CONFIG_HOME, the drop-report
// preference, and the launching state's bounded wait.
#include "Hosting/Services/LaunchAtLogin.h"
#include "Hosting/Services/LaunchingStateTracker.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/Storage/AtomicFile.h"
#include "Sources/Applications/LaunchingStateStore.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using platform::XdgAutostartLoginItem;

// Each test runs against its own scratch folder, so real autostart files are written without
// touching those of the user who runs the tests. The fixture and LaunchAtLogin share one registrar
// and one defaults object, which lets a test compare the stored choice, the registration and the
// file on disk.
class LaunchAtLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string because a later setenv may invalidate the pointer
        // getenv returned. A variable that was not set leaves saved empty, which TearDown tells
        // apart from one set to an empty string.
        if (const char* value = std::getenv("XDG_CONFIG_HOME")) {
            saved = value;
        }
        ::setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
        // The config home is read from the environment at this call, so the override has to come
        // first. The space in the executable path makes the tests cover the quoting of the Exec
        // line.
        registrar = std::make_shared<XdgAutostartLoginItem>(
            XdgAutostartLoginItem::configHomeFromEnvironment(), "app.vorlane.Vorlane", "Vorlane",
            "/opt/Vor lane/bin/vorlane");
        launchAtLogin = std::make_unique<LaunchAtLogin>(defaults, registrar);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a value left behind would reach tests
        // that run later. Setting an empty string where nothing was set would not be the same
        // state, hence the unset.
        if (saved) {
            ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }

    fs::path entry() const { return scratch.path() / "autostart/app.vorlane.Vorlane.desktop"; }

    std::optional<std::string> saved;
    // Declared ahead of the registrar and LaunchAtLogin, so it is destroyed after them.
    test_support::ScratchFolder scratch{"vorlane-config"};
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    std::shared_ptr<XdgAutostartLoginItem> registrar;
    std::unique_ptr<LaunchAtLogin> launchAtLogin;
};

TEST_F(LaunchAtLoginTest, WritesAndRemovesTheAutostartEntry) {
    // With nothing stored the choice reads as off. From here change() answers nullopt for success
    // and a failure value otherwise.
    EXPECT_FALSE(launchAtLogin->isEnabled());
    EXPECT_EQ(launchAtLogin->change(true), std::nullopt);
    ASSERT_TRUE(fs::is_regular_file(entry()));
    EXPECT_TRUE(launchAtLogin->isEnabled());
    EXPECT_TRUE(registrar->isRegistered());
    const auto text = platform::readFile(entry());
    ASSERT_TRUE(text);
    // The whole file is compared, so an added key, another order or a lost final newline fails
    // here. The quotes around the path keep "/opt/Vor lane/bin/vorlane" one argument despite its
    // space.
    EXPECT_EQ(std::string(text->begin(), text->end()),
              "[Desktop Entry]\nType=Application\nName=Vorlane\n"
              "Exec=\"/opt/Vor lane/bin/vorlane\"\nX-GNOME-Autostart-enabled=true\n");

    EXPECT_EQ(launchAtLogin->change(false), std::nullopt);
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_FALSE(launchAtLogin->isEnabled());
    EXPECT_EQ(defaults->boolean(LaunchAtLogin::defaultsKey), false);
}

TEST_F(LaunchAtLoginTest, AFailedChangeKeepsTheChoiceAndReportsTheFailureTexts) {
    // A file where the autostart folder belongs: the entry cannot be written.
    std::ofstream(scratch.path() / "autostart") << "in the way";
    // Capturing starts before the change, so the line that the failure writes is among those
    // collected.
    test_support::CapturedDebugLog log;

    const auto failure = launchAtLogin->change(true);
    ASSERT_TRUE(failure);
    EXPECT_EQ(LaunchAtLoginFailure::message, "Could not change launch at login");
    EXPECT_EQ(LaunchAtLoginFailure::informativeText,
              "The system did not apply the change. You can set Vorlane to open at login in "
              "your desktop's startup applications.");
    // The error text depends on the system, so it is only required to be there. The log check
    // below reuses the same text instead of spelling it out.
    EXPECT_FALSE(failure->error.empty());
    EXPECT_FALSE(launchAtLogin->isEnabled());
    // A failed change leaves no key behind, not even a stored false, so the preference stays as if
    // never chosen.
    EXPECT_FALSE(defaults->contains(LaunchAtLogin::defaultsKey));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "[vorlane] launch-at-login change failed: " + failure->error);
    // setEnabled() throws on the same obstacle that change() turns into a returned failure, so a
    // caller must pick the one whose way of failing it handles.
    EXPECT_THROW(launchAtLogin->setEnabled(true), platform::LoginItemError);
}

TEST_F(LaunchAtLoginTest, TheToggleShowsTheRegistrationWhereItDiffersFromTheChoice) {
    launchAtLogin->setEnabled(true);
    EXPECT_TRUE(launchAtLogin->shownState());
    // The entry is deleted behind the object's back. isEnabled() answers from the stored choice
    // and stays true, while shownState() follows the registration and turns false.
    fs::remove(entry());
    EXPECT_TRUE(launchAtLogin->isEnabled()) << "the remembered choice";
    EXPECT_FALSE(launchAtLogin->shownState()) << "the entry was removed elsewhere";

    // The file exists again, but Hidden=true makes a desktop entry count as deleted, so the
    // presence of the file alone must not be taken as registration.
    std::ofstream(entry()) << "[Desktop Entry]\nType=Application\nHidden=true\n";
    EXPECT_FALSE(launchAtLogin->shownState()) << "a hidden entry starts nothing";
}

TEST_F(LaunchAtLoginTest, RefusesIdentifiersAndExecutablesThatWouldEscapeTheEntry) {
    const auto home = scratch.path();
    // The identifier becomes the file name of the entry, so a path separator in it could place the
    // file outside the autostart folder.
    EXPECT_THROW(XdgAutostartLoginItem(home, "../evil", "V", "/bin/v"), std::invalid_argument);
    EXPECT_THROW(XdgAutostartLoginItem(home, "a/b", "V", "/bin/v"), std::invalid_argument);
    EXPECT_THROW(XdgAutostartLoginItem(home, "v", "V", "relative/v"), std::invalid_argument);
    // The entry is line based: a newline in the path or, below, in the name would begin a second
    // Exec line of its own. Both are refused at construction, before there is an entry to write.
    EXPECT_THROW(XdgAutostartLoginItem(home, "v", "V", "/bin/v\nExec=/bin/evil"),
                 std::invalid_argument);
    EXPECT_THROW(XdgAutostartLoginItem(home, "v", "V\nExec=/bin/evil", "/bin/v"),
                 std::invalid_argument);
    // The path is /bin/a"b $c%d\e, and two layers of escaping apply. Exec quoting puts a backslash
    // before the quote, the dollar sign and the backslash, then string escaping doubles each
    // backslash. The quote thus ends up behind two backslashes and the single backslash becomes
    // four. The percent sign is doubled because a lone one starts a field code.
    const XdgAutostartLoginItem quoted(home, "v", "V", "/bin/a\"b $c%d\\e");
    EXPECT_NE(quoted.entryText().find("Exec=\"/bin/a\\\\\"b \\\\$c%%d\\\\\\\\e\"\n"),
              std::string::npos)
        << quoted.entryText();
}

TEST(LaunchDropReportPreferenceTest, IsOnUnlessFalseIsStored) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    LaunchDropReportPreference preference(defaults);
    EXPECT_TRUE(preference.isEnabled());
    // The test keeps the defaults object it handed over, so it can place a raw string under the
    // preference's key. Only a stored boolean false turns the report off.
    defaults->set(LaunchDropReportPreference::defaultsKey, std::string_view("no"));
    EXPECT_TRUE(preference.isEnabled()) << "a value of another kind reads as true";
    preference.setEnabled(false);
    EXPECT_FALSE(preference.isEnabled());
}

// The sink's callbacks mirror the tracker's reports into a set of identifiers and a counter. Time
// moves only when a test advances the executor, so no test really waits.
class LaunchingStateTrackerTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        tracker = LaunchingStateTracker::create(
            desktop, executor,
            LaunchingStateTracker::Sink{[this](const std::string& id) { launching.insert(id); },
                                        [this](const std::string& id) { launching.erase(id); },
                                        [this] { ++changes; }});
        tracker->start();
    }
    void TearDown() override {
        // The sink's callbacks capture this, and the set and counter are declared after the
        // tracker, so they would be destroyed before it. Dropping the tracker here, ahead of the
        // base teardown, keeps it from outliving what it uses.
        tracker.reset();
        ExecutorFixture::TearDown();
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<LaunchingStateTracker> tracker;
    std::set<std::string> launching;
    // Counts calls of the third callback. A launch that is noted and then ends adds two.
    int changes = 0;
};

TEST_F(LaunchingStateTrackerTest, ALaunchEndsWhenTheApplicationHasLaunched) {
    desktop->announceWillLaunch(10, std::string("org.example.Editor"));
    EXPECT_EQ(launching, (std::set<std::string>{"org.example.Editor"}));
    desktop->addApplication(10, std::string("org.example.Editor"));
    EXPECT_TRUE(launching.empty());
    EXPECT_EQ(changes, 2);
    // Twice the wait would set off a timer left over from the announcement. The count staying at 2
    // shows that the finished launch took its expiry with it.
    executor.advanceBy(LaunchingStateTracker::launchTimeout * 2);
    EXPECT_EQ(changes, 2) << "no late expiry";
}

TEST_F(LaunchingStateTrackerTest, ALaunchThatNeverFinishesEndsAfterTheBoundedWait) {
    desktop->announceWillLaunch(10, std::string("org.example.Stuck"));
    // With a wait of T, the second announcement comes at T/2 and moves the deadline from T to
    // 3T/2. The next step stops at 3T/2 minus 1 ms, past the old deadline but short of the new
    // one, and the last millisecond reaches it.
    executor.advanceBy(LaunchingStateTracker::launchTimeout / 2);
    desktop->announceWillLaunch(10, std::string("org.example.Stuck"));
    executor.advanceBy(LaunchingStateTracker::launchTimeout - std::chrono::milliseconds(1));
    EXPECT_TRUE(tracker->isLaunching("org.example.Stuck")) << "noting it again restarts the wait";
    executor.advanceBy(std::chrono::milliseconds(1));
    EXPECT_FALSE(tracker->isLaunching("org.example.Stuck"));
    EXPECT_TRUE(launching.empty());
}

TEST_F(LaunchingStateTrackerTest, EndingALaunchNeverNotedChangesNothing) {
    // The application appears without an announcement before it, so neither its arrival nor its
    // end has a launch to close, and the change callback stays silent.
    desktop->addApplication(10, std::string("org.example.Editor"));
    desktop->terminateApplication(10);
    EXPECT_EQ(changes, 0);
}

TEST_F(LaunchingStateTrackerTest, DrivesTheLaunchingStoreSoAStuckLaunchLeavesNoItem) {
    auto store = std::make_shared<LaunchingStateStore>();
    // A second tracker on the same desktop and executor, feeding a real store. The lambdas hold
    // the store by shared pointer, and the change callback is left empty, so the tracker has to
    // work without one.
    const auto wired = LaunchingStateTracker::create(
        desktop, executor,
        LaunchingStateTracker::Sink{[store](const std::string& id) { store->noteWillLaunch(id); },
                                    [store](const std::string& id) { store->noteLaunchEnded(id); },
                                    {}});
    wired->start();
    desktop->announceWillLaunch(10, std::string("org.example.Stuck"));
    EXPECT_EQ(store->launchingBundleIDs(), (std::vector<std::string>{"org.example.Stuck"}));
    // No application is ever added for the announcement, so only the expiry can empty the store.
    executor.advanceBy(LaunchingStateTracker::launchTimeout);
    EXPECT_TRUE(store->launchingBundleIDs().empty());
}

} // namespace
} // namespace vorlane

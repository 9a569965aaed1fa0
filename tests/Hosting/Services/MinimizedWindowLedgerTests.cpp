// The minimized-window ledger over the simulated desktop: seeding, notifications, quits, closed
// windows, and which processes it observes.
#include "Hosting/Services/MinimizedWindowLedger.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using platform::SimulatedDesktop;
using platform::SimulatedWindowDescription;

constexpr std::int32_t ownPID = 1;
constexpr std::int32_t editorPID = 10;
constexpr std::int32_t secondEditorPID = 11;

class MinimizedWindowLedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop->addDesktopSpace();
        desktop->addApplication(editorPID, std::string("org.example.Editor"));
        ledger->onChange = [this] { ++changes; };
    }

    std::uint32_t addWindow(std::int32_t pid, std::uint32_t number) {
        SimulatedWindowDescription description;
        description.pid = pid;
        description.number = number;
        description.title = "Window";
        return desktop->addWindow(description);
    }

    std::shared_ptr<SimulatedDesktop> desktop = SimulatedDesktop::create();
    std::shared_ptr<MinimizedWindowLedger> ledger =
        MinimizedWindowLedger::create(desktop->services(), ownPID);
    int changes = 0;
};

TEST_F(MinimizedWindowLedgerTest, SeedsFromTheCurrentWindowsWithOneChange) {
    addWindow(editorPID, 1);
    addWindow(editorPID, 2);
    addWindow(editorPID, 3);
    desktop->setMinimized(1, true);
    desktop->setMinimized(3, true);
    ledger->start();
    EXPECT_EQ(ledger->count(), 2u);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ledger->isMinimized("org.example.Editor", 1));
    EXPECT_FALSE(ledger->isMinimized("org.example.Editor", 2));
    EXPECT_TRUE(ledger->isMinimized("org.example.Editor", 3));
}

TEST_F(MinimizedWindowLedgerTest, FollowsNotificationsAndCallsOnlyOnRealChanges) {
    addWindow(editorPID, 1);
    addWindow(editorPID, 2);
    ledger->start();
    EXPECT_EQ(changes, 0);

    desktop->setMinimized(1, true);
    EXPECT_TRUE(ledger->isMinimized("org.example.Editor", 1));
    EXPECT_EQ(changes, 1);

    // A window whose number cannot be told is not recorded, and deminimizing it later is no
    // change either.
    desktop->setWindowNumberLookupAvailable(false);
    desktop->setMinimized(2, true);
    desktop->setWindowNumberLookupAvailable(true);
    EXPECT_FALSE(ledger->isMinimized("org.example.Editor", 2));
    desktop->setMinimized(2, false);
    EXPECT_EQ(changes, 1);

    desktop->setMinimized(1, false);
    EXPECT_FALSE(ledger->isMinimized("org.example.Editor", 1));
    EXPECT_EQ(changes, 2);
}

TEST_F(MinimizedWindowLedgerTest, AQuitForgetsOnlyThatProcesssMarks) {
    desktop->addApplication(secondEditorPID, std::string("org.example.Editor"));
    addWindow(editorPID, 1);
    addWindow(secondEditorPID, 2);
    ledger->start();
    desktop->setMinimized(1, true);
    desktop->setMinimized(2, true);
    changes = 0;

    desktop->terminateApplication(editorPID);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(ledger->isMinimized("org.example.Editor", 1));
    EXPECT_TRUE(ledger->isMinimized("org.example.Editor", 2))
        << "a second instance of the same application keeps its marks";
    EXPECT_EQ(ledger->observedProcessCount(), 1u);

    desktop->addApplication(20, std::string("org.example.Viewer"));
    desktop->terminateApplication(20);
    EXPECT_EQ(changes, 1) << "a quit without marks changes nothing";
}

TEST_F(MinimizedWindowLedgerTest, AQuitOfSeveralMinimizedWindowsIsOneChange) {
    addWindow(editorPID, 1);
    addWindow(editorPID, 2);
    addWindow(editorPID, 3);
    ledger->start();
    desktop->setMinimized(1, true);
    desktop->setMinimized(2, true);
    desktop->setMinimized(3, true);
    changes = 0;

    // The desktop closes the application's windows one by one, then tells the quit.
    desktop->terminateApplication(editorPID);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ledger->count(), 0u);
}

TEST_F(MinimizedWindowLedgerTest, AClosedWindowsNumberComesBackUnmarked) {
    addWindow(editorPID, 7);
    ledger->start();
    desktop->setMinimized(7, true);
    ASSERT_TRUE(ledger->isMinimized("org.example.Editor", 7));

    desktop->removeWindow(7);
    EXPECT_FALSE(ledger->isMinimized("org.example.Editor", 7));
    addWindow(editorPID, 7);
    EXPECT_FALSE(ledger->isMinimized("org.example.Editor", 7))
        << "a reused window number is a new window";
    EXPECT_EQ(ledger->count(), 0u);
}

TEST_F(MinimizedWindowLedgerTest, NeverObservesItselfOrBackgroundOnlyApplications) {
    desktop->addApplication(ownPID, std::string("app.vorlane"));
    desktop->addApplication(30, std::string("org.example.Daemon"));
    desktop->setActivationPolicy(30, platform::ActivationPolicy::prohibited);
    desktop->addApplication(40, std::string("org.example.Palette"));
    desktop->setActivationPolicy(40, platform::ActivationPolicy::accessory);
    addWindow(ownPID, 1);
    desktop->setMinimized(1, true);
    ledger->start();
    EXPECT_EQ(ledger->observedProcessCount(), 2u) << "the editor and the accessory application";
    EXPECT_FALSE(ledger->isMinimized("app.vorlane", 1));
}

TEST_F(MinimizedWindowLedgerTest, ObservesLaunchesAndStartsOnceAndStopForgetsEverything) {
    ledger->start();
    ledger->start();
    EXPECT_EQ(desktop->notificationObserverCount(), 1u);
    desktop->addApplication(20, std::string("org.example.Viewer"));
    addWindow(20, 5);
    desktop->setMinimized(5, true);
    EXPECT_TRUE(ledger->isMinimized("org.example.Viewer", 5));

    ledger->stop();
    EXPECT_EQ(ledger->count(), 0u);
    EXPECT_EQ(ledger->observedProcessCount(), 0u);
    EXPECT_EQ(desktop->notificationObserverCount(), 0u);
    desktop->addApplication(21, std::string("org.example.Other"));
    EXPECT_EQ(ledger->observedProcessCount(), 0u) << "a stopped ledger observes no launch";
}

TEST(MinimizedWindowObservationTest, MapsNotificationsToUpdates) {
    using MinimizedWindowObservation::Update;
    EXPECT_EQ(MinimizedWindowObservation::update("AXWindowMiniaturized"), Update::marked);
    EXPECT_EQ(MinimizedWindowObservation::update("AXWindowDeminiaturized"), Update::cleared);
    EXPECT_EQ(MinimizedWindowObservation::update("AXUIElementDestroyed"), Update::cleared);
    EXPECT_EQ(MinimizedWindowObservation::update("AXWindowMoved"), Update::ignored);
    EXPECT_TRUE(MinimizedWindowObservation::observes(false, false));
    EXPECT_FALSE(MinimizedWindowObservation::observes(true, false));
    EXPECT_FALSE(MinimizedWindowObservation::observes(false, true));
}

} // namespace
} // namespace vorlane

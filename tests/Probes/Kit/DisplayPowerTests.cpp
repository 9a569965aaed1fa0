// Whether the displays sleep, from the server's monitor power management: only a managed monitor
// that is not at full power sleeps; no reading, or management switched off, tells nothing. On the
// simulated desktop the sleep is whatever the launch or a test sets.
#include "Platform/Simulated/SimulatedDisplayPower.h"
#include "Platform/X11/DisplayPower.h"
#include "Probes/Kit/ProbeBarReadings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlane::platform::x11 {
namespace {

struct PowerCase {
    const char* name;
    std::optional<MonitorPower> power;
    bool asleep;
};

class DisplayPowerReading : public ::testing::TestWithParam<PowerCase> {};

TEST_P(DisplayPowerReading, SaysAsleepOnlyForAManagedMonitorOffFullPower) {
    EXPECT_EQ(displaysAsleep(GetParam().power), GetParam().asleep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayPowerReading,
    ::testing::Values(PowerCase{"NoReading", std::nullopt, false},
                      PowerCase{"ManagedAndOn", MonitorPower{true, true}, false},
                      PowerCase{"ManagedAndOff", MonitorPower{true, false}, true},
                      PowerCase{"UnmanagedLevelIgnored", MonitorPower{false, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayPower, ADisplayThatCannotBeReachedIsNotAsleep) {
    EXPECT_FALSE(allDisplaysAsleep(":987654"));
    EXPECT_FALSE(X11DisplayPower(":987654").allDisplaysAsleep());
}

// Sets (or, with null, removes) one variable for the test's length and puts it back after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct ChoiceCase {
    const char* name;
    const char* desktop;      // VORLANE_DESKTOP, null: unset
    const char* display;      // the display asked for, "" standing for no DISPLAY
    const char* asleepSwitch; // VORLANE_DESKTOP_DISPLAYS_ASLEEP, null: unset
    bool simulated;
    bool asleep;
};

class DisplayPowerChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DisplayPowerChoice, SimulatesOnlyOnTheSimulatedDesktopAndSleepsOnlyWhenToldOne) {
    const auto& c = GetParam();
    const ScopedVariable desktop("VORLANE_DESKTOP", c.desktop);
    const ScopedVariable asleep("VORLANE_DESKTOP_DISPLAYS_ASLEEP", c.asleepSwitch);
    const auto power = chooseDisplayPower(c.display);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->allDisplaysAsleep(), c.asleep);
    // The kind chosen, told by what it answers: the switch never picks the kind, and only a
    // simulated power sleeps because the switch says so (the live display here cannot be
    // reached, so it never reads as asleep).
    const ScopedVariable switchedOn("VORLANE_DESKTOP_DISPLAYS_ASLEEP", "1");
    const auto sameKind = chooseDisplayPower(c.display);
    ASSERT_NE(sameKind, nullptr);
    EXPECT_EQ(sameKind->allDisplaysAsleep(), c.simulated);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayPowerChoice,
    ::testing::Values(
        ChoiceCase{"SimulatedAskedAndSetAsleep", "simulated", ":987654", "1", true, true},
        ChoiceCase{"SimulatedAskedAndNotSet", "simulated", ":987654", nullptr, true, false},
        ChoiceCase{"SimulatedAskedOtherValue", "simulated", ":987654", "true", true, false},
        ChoiceCase{"SimulatedAskedEmptyValue", "simulated", ":987654", "", true, false},
        ChoiceCase{"NoDisplaySetAsleep", nullptr, "", "1", true, true},
        // A live display is read, whatever the simulated switch says; this one cannot be reached.
        ChoiceCase{"LiveDisplayIgnoresTheSwitch", nullptr, ":987654", "1", false, false},
        ChoiceCase{"OtherDesktopAskedIsLive", "x11", ":987654", "1", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedDisplayPower, AnswersWhatWasLastSet) {
    SimulatedDisplayPower power;
    EXPECT_FALSE(power.allDisplaysAsleep());
    power.setAllDisplaysAsleep(true);
    EXPECT_TRUE(power.allDisplaysAsleep());
    power.setAllDisplaysAsleep(false);
    EXPECT_FALSE(power.allDisplaysAsleep());
}

} // namespace
} // namespace vorlane::platform::x11

namespace vorlane::probes {
namespace {

TEST(ProbeDisplayPower, TheKitReadsThePowerPutInPlaceAndGoesBackToTheLaunchsOwn) {
    const platform::x11::ScopedVariable desktop("VORLANE_DESKTOP", "simulated");
    const platform::x11::ScopedVariable asleep("VORLANE_DESKTOP_DISPLAYS_ASLEEP", "1");
    auto scripted = std::make_shared<platform::SimulatedDisplayPower>();
    const auto before = useProbeDisplayPower(scripted);
    EXPECT_FALSE(allDisplaysAsleep());
    scripted->setAllDisplaysAsleep(true);
    EXPECT_TRUE(allDisplaysAsleep());
    scripted->setAllDisplaysAsleep(false);
    EXPECT_FALSE(allDisplaysAsleep());

    // Null: chosen afresh from the launch, here a simulated desktop started asleep.
    EXPECT_EQ(useProbeDisplayPower(nullptr), scripted);
    EXPECT_TRUE(allDisplaysAsleep());
    useProbeDisplayPower(before);
}

} // namespace
} // namespace vorlane::probes

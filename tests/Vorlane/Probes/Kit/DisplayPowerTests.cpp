// Whether the displays sleep, from the server's monitor power management: only a managed monitor
// that is not at full power sleeps; no reading, or management switched off, tells nothing.
#include "Platform/X11/DisplayPower.h"

#include <gtest/gtest.h>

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
}

} // namespace
} // namespace vorlane::platform::x11

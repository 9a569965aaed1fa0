// The launch environment precedence verdict: only the requested left edge, full axis and flat
// bar pass, any one of the preset's values surviving fails; and the environment the bar is
// handed answers the probe's four values and nothing of the process.
#include "Probes/Launch/LaunchEnvPrecedenceProbe.h"

#include "Probes/Kit/ProbeBarLaunchEnvironment.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(LaunchEnvPrecedenceVerdict, AnySurvivingPresetValueFails) {
    const LaunchEnvReading requested{Orientation::vertical, CrossSide::start,
                                     ChromeSizing::fullAxis, false};
    EXPECT_TRUE(overridesWon(requested));
    auto horizontal = requested;
    horizontal.orientation = Orientation::horizontal;
    auto endSide = requested;
    endSide.crossSide = CrossSide::end;
    auto hugging = requested;
    hugging.sizing = ChromeSizing::contentHugging;
    auto grouped = requested;
    grouped.groupedActive = true;
    for (const auto& reading : {horizontal, endSide, hugging, grouped}) {
        EXPECT_FALSE(overridesWon(reading)) << launchEnvDetail(reading);
    }
    EXPECT_EQ(launchEnvDetail(hugging).substr(0, 78),
              "orientation=vertical crossSide=start sizing=contentHugging groupedActive=false");
}

TEST(LaunchEnvPrecedenceEnvironment, AnswersItsOwnValuesOnly) {
    const auto environment = probeLaunchEnvironment({{"VORLANE_EDGE", "left"}});
    EXPECT_EQ(environment("VORLANE_EDGE"), std::optional<std::string>("left"));
    EXPECT_EQ(environment("PATH"), std::nullopt);
    EXPECT_EQ(environment("VORLANE_UITEST"), std::nullopt);
}

} // namespace
} // namespace vorlane::probes

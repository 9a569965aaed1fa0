#include "Hosting/Settings/ContinuousSliderSteps.h"

#include "Platform/Numbers/Clamp.h"
#include "Platform/Text/NumberText.h"

#include <cmath>
#include <limits>

namespace vorlane::ContinuousSliderSteps {

namespace {

bool isStepped(const SettingsContinuousSlider& row) {
    return std::isfinite(row.step) && row.step > 0;
}

bool isWhole(double value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

} // namespace

int tickMarkCount(const SettingsContinuousSlider& row) {
    const double span = row.max - row.min;
    if (!isStepped(row) || !(span > 0)) {
        return 0;
    }
    const double count = std::round(span / row.step) + 1;
    return count >= mostTickMarks ? mostTickMarks : static_cast<int>(count);
}

int decimals(const SettingsContinuousSlider& row) {
    const double step = row.step;
    if (!isStepped(row) || step >= 1 || isWhole(step)) {
        return 0;
    }
    double product = step;
    for (int places = 1; places <= 3; ++places) {
        product *= 10;
        if (isWhole(product)) {
            return places;
        }
    }
    return 4;
}

std::string labelText(double value, int decimals, const std::string& unitSuffix) {
    std::string text = platform::formatFixed(value, decimals);
    // A small negative value rounds to a zero that would keep its sign.
    if (!text.empty() && text.front() == '-' &&
        text.find_first_not_of("0.", 1) == std::string::npos) {
        text.erase(0, 1);
    }
    return text + unitSuffix;
}

std::string labelText(const SettingsContinuousSlider& row, double value) {
    return labelText(value, decimals(row), row.unit ? " " + *row.unit : std::string());
}

namespace {

double snappedToStep(double value, double step) {
    const double magnitude = std::fabs(step);
    if (!std::isfinite(magnitude) || magnitude == 0) {
        return value;
    }
    const double snapped = std::round(value / magnitude) * magnitude;
    return std::isfinite(snapped) ? snapped : value;
}

// Raised, then lowered, each through a band open on its other side: unlike one two-sided clamp,
// a band whose min exceeds its max ends at max.
double raisedThenLowered(double value, double min, double max) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double raised = platform::clampToBand(value, min, infinity);
    return platform::clampToBand(raised, -infinity, max);
}

} // namespace

double settledValue(double min, double max, double step, double value, SettleOrder order) {
    const double settled = order == SettleOrder::clampThenSnap
                               ? snappedToStep(raisedThenLowered(value, min, max), step)
                               : raisedThenLowered(snappedToStep(value, step), min, max);
    // A negative value snapped to zero comes out as -0, which would be stored as "-0".
    return settled == 0 ? 0.0 : settled;
}

double settledValue(const SettingsContinuousSlider& row, double value) {
    return settledValue(row.min, row.max, row.step, value);
}

std::string storedText(double value) {
    return platform::formatGeneral(value, 10);
}

} // namespace vorlane::ContinuousSliderSteps

#include "Hosting/Settings/ContinuousSliderSteps.h"

#include "Platform/Numbers/Clamp.h"
#include "Platform/Text/NumberText.h"

#include <cmath>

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

std::string labelText(const SettingsContinuousSlider& row, double value) {
    auto text = platform::formatFixed(value, decimals(row));
    if (row.unit) {
        text += " " + *row.unit;
    }
    return text;
}

double settledValue(const SettingsContinuousSlider& row, double value) {
    double settled = value;
    if (isStepped(row)) {
        const double snapped = std::round(value / row.step) * row.step;
        if (std::isfinite(snapped)) {
            settled = snapped;
        }
    }
    return platform::clampToBand(settled, row.min, row.max);
}

std::string storedText(double value) {
    return platform::formatGeneral(value, 10);
}

} // namespace vorlane::ContinuousSliderSteps

// The arithmetic of a continuous slider row's control: its tick marks, how many decimals its
// value label shows, and the value it writes when moved. A step that is zero, negative or not
// finite makes the slider continuous (no marks); a negative step still snaps what is written by
// its magnitude, while a zero or non-finite one only keeps the value within the band, so nothing
// divides by it.
#pragma once

#include "Engine/Configuration/SettingsControls.h"

#include <string>

namespace vorlane::ContinuousSliderSteps {

// The control shows no more marks than this.
inline constexpr int mostTickMarks = 50;

// (max - min) / step rounded half away from zero, plus one, at most mostTickMarks; zero when the
// slider is continuous or its band is empty.
int tickMarkCount(const SettingsContinuousSlider& row);

// 0 for a step of at least 1, a step without fraction and a continuous slider; else the
// decimals that show the step's fraction (step x 10 whole: 1, x 100: 2, x 1000: 3), at most 4.
int decimals(const SettingsContinuousSlider& row);

// The value with those decimals, then a space and the unit when the row has one. A value that
// shows as zero shows without a sign ("0.000", never "-0.000").
std::string labelText(const SettingsContinuousSlider& row, double value);
// The same from the decimals and the unit's suffix (" x", or empty).
std::string labelText(double value, int decimals, const std::string& unitSuffix);

// The order in which a moved value is settled. Only the planted fault of the slider's writer
// clamps first, which leaves a bound that is no multiple of the step unreachable.
enum class SettleOrder { snapThenClamp, clampThenSnap };

// The moved value snapped to the nearest multiple of the step's magnitude counted from zero
// (halves away from zero), then raised to `min` when below it (NaN included), then lowered to
// `max` when not below it: a bound is kept as it is, unsnapped, and a band whose min exceeds its
// max gives max. A zero or non-finite step, or a snap that is not finite, leaves the value as
// moved. Zero is always positive zero, so it is stored as "0".
double settledValue(double min, double max, double step, double value,
                    SettleOrder order = SettleOrder::snapThenClamp);
double settledValue(const SettingsContinuousSlider& row, double value);

// The settled value as the setting stores it: ten significant digits ("%.10g").
std::string storedText(double value);

} // namespace vorlane::ContinuousSliderSteps

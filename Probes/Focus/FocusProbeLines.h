// The text forms and the verdict the focus mode probes share: rectangles, sizes and points in
// parentheses, optional values as "nil" or "Optional(...)", and the final line made of the
// probe's spaced name and "PROBE: OK" or "PROBE: FAIL" with the failed names.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeReport.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorlane::probes {

// "(x, y, width, height)", each number with at least one fractional digit ("0.0", "12.5").
std::string focusRectText(const platform::Rect& rect);
// "(width, height)" and "(x, y)" in the same form.
std::string focusSizeText(const platform::Size& size);
std::string focusPointText(const platform::Point& point);
// "nil", or "Optional(" and the text and ")".
std::string focusOptionalText(const std::optional<std::string>& text);
std::string focusOptionalRectText(const std::optional<platform::Rect>& rect);
// "true" or "false".
std::string focusBoolText(bool value);
// The number truncated to a whole one ("12" for 12.7, "-3" for -3.2).
std::string focusWholeNumberText(double value);
// "[a, b]" of the identifiers in ascending order; "[]" when empty.
std::string focusPIDSetText(const std::set<std::int32_t>& pids);

// A criterion's outcome, worked out from readings before it is reported.
struct FocusCriterionReading {
    bool passed = false;
    std::string detail;

    bool operator==(const FocusCriterionReading&) const = default;
};

void reportFocusCriterion(ProbeReport& report, std::string_view criterion,
                          const FocusCriterionReading& reading);

// "<name> PROBE: OK" (status 0) with no failure, else "<name> PROBE: FAIL " and the failed names
// joined by "," (status 1). A run that reported no criterion at all ends UNMEASURED (status 2)
// under `tag`.
void finishFocusProbe(ProbeReport& report, std::string_view name, std::string_view tag);

} // namespace vorlane::probes

// The focus probes' shared text forms and verdict.
#include "Probes/Focus/FocusProbeLines.h"

#include "Platform/Text/NumberText.h"

#include <cmath>

namespace vorlane::probes {

std::string focusRectText(const platform::Rect& rect) {
    return "(" + platform::formatDouble(rect.origin.x) + ", " +
           platform::formatDouble(rect.origin.y) + ", " + platform::formatDouble(rect.size.width) +
           ", " + platform::formatDouble(rect.size.height) + ")";
}

std::string focusSizeText(const platform::Size& size) {
    return "(" + platform::formatDouble(size.width) + ", " + platform::formatDouble(size.height) +
           ")";
}

std::string focusPointText(const platform::Point& point) {
    return "(" + platform::formatDouble(point.x) + ", " + platform::formatDouble(point.y) + ")";
}

std::string focusOptionalText(const std::optional<std::string>& text) {
    return text ? "Optional(" + *text + ")" : std::string("nil");
}

std::string focusOptionalRectText(const std::optional<platform::Rect>& rect) {
    return rect ? "Optional(" + focusRectText(*rect) + ")" : std::string("nil");
}

std::string focusBoolText(bool value) {
    return value ? "true" : "false";
}

std::string focusWholeNumberText(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

std::string focusPIDSetText(const std::set<std::int32_t>& pids) {
    std::string text = "[";
    bool first = true;
    for (const auto pid : pids) {
        if (!first) {
            text += ", ";
        }
        first = false;
        text += std::to_string(pid);
    }
    return text + "]";
}

void reportFocusCriterion(ProbeReport& report, std::string_view criterion,
                          const FocusCriterionReading& reading) {
    report.criterion(criterion, reading.passed, reading.detail);
}

void finishFocusProbe(ProbeReport& report, std::string_view name, std::string_view tag) {
    if (report.failures().empty()) {
        if (!report.measuredAnything()) {
            report.finishUnmeasured(tag, "no criterion was measured");
            return;
        }
        report.endWith(std::string(name) + " PROBE: OK", 0);
        return;
    }
    report.endWith(std::string(name) + " PROBE: FAIL " + joinedTexts(report.failures(), ","), 1);
}

} // namespace vorlane::probes

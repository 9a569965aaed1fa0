// The looks of the marks an item draws beside its icon, chosen by their string forms in the
// chrome strategy's settings: the active-window mark, the mark between sections, and how an item
// shows several windows behind it. Also a stretch along an item's main axis.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// "none", "dot", "bar".
enum class ActiveIndicatorStyle { hidden, dot, bar };
// "none", "line".
enum class SectionBoundaryStyle { hidden, line };
// "none", "count", "dots", "segments".
enum class MultiplicityStyle { off, count, dots, segments };
// What the end of a run of window slots shows when more windows are open than it draws:
// "simple", "exact".
enum class MultiplicityOverflow { simple, exact };
// How a segmented bar divides: "fit" (a segment per window when they fit, else one track with a
// lit share), "places" (always a segment per window), "share" (always one track).
enum class SegmentDivisionStyle { fit, places, share };

// The string form of each case. Parsing matches exactly (letter case counts); any other text
// gives no value. The lists hold every case in declaration order.
const std::string& rawValue(ActiveIndicatorStyle value);
const std::string& rawValue(SectionBoundaryStyle value);
const std::string& rawValue(MultiplicityStyle value);
const std::string& rawValue(MultiplicityOverflow value);
const std::string& rawValue(SegmentDivisionStyle value);
std::optional<ActiveIndicatorStyle> parseActiveIndicatorStyle(std::string_view text);
std::optional<SectionBoundaryStyle> parseSectionBoundaryStyle(std::string_view text);
std::optional<MultiplicityStyle> parseMultiplicityStyle(std::string_view text);
std::optional<MultiplicityOverflow> parseMultiplicityOverflow(std::string_view text);
std::optional<SegmentDivisionStyle> parseSegmentDivisionStyle(std::string_view text);
const std::vector<ActiveIndicatorStyle>& allActiveIndicatorStyles();
const std::vector<SectionBoundaryStyle>& allSectionBoundaryStyles();
const std::vector<MultiplicityStyle>& allMultiplicityStyles();
const std::vector<MultiplicityOverflow>& allMultiplicityOverflows();
const std::vector<SegmentDivisionStyle>& allSegmentDivisionStyles();

// Every case but hidden.
bool isVisible(ActiveIndicatorStyle value);
bool isBar(ActiveIndicatorStyle value);
bool isVisible(SectionBoundaryStyle value);
// count: the number as a count badge; dots: one slot per window; segments: one bar divided.
bool usesCountBadge(MultiplicityStyle value);
bool drawsSlotRun(MultiplicityStyle value);
bool dividesOneBar(MultiplicityStyle value);
// exact names how many windows the remainder stands for.
bool namesTheRemainder(MultiplicityOverflow value);

// A stretch along an item's main axis: the coordinate of its middle and its length, in points.
struct IndicatorMainSpan {
    double center = 0;
    double extent = 0;

    bool operator==(const IndicatorMainSpan&) const = default;
};

} // namespace vorlane

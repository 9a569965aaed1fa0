// The string forms and derived flags of the mark styles.
#include "Engine/Geometry/IndicatorStyles.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

using platform::RawTextTable;

const RawTextTable<ActiveIndicatorStyle>& activeTable() {
    // Built on the first call and kept for the rest of the program, so use during another file's
    // static initialization still finds a ready table. The same table serves rawValue and parsing,
    // which keeps the two directions in step. The string for hidden is "none", not the case's
    // name.
    static const RawTextTable<ActiveIndicatorStyle> table("ActiveIndicatorStyle",
                                                          {{ActiveIndicatorStyle::hidden, "none"},
                                                           {ActiveIndicatorStyle::dot, "dot"},
                                                           {ActiveIndicatorStyle::bar, "bar"}});
    return table;
}

const RawTextTable<SectionBoundaryStyle>& boundaryTable() {
    // The text "none" occurs in three of the tables; the style type asked for decides which case
    // it becomes, here hidden.
    static const RawTextTable<SectionBoundaryStyle> table(
        "SectionBoundaryStyle",
        {{SectionBoundaryStyle::hidden, "none"}, {SectionBoundaryStyle::line, "line"}});
    return table;
}

const RawTextTable<MultiplicityStyle>& multiplicityTable() {
    // Here "none" stands for off. The strings are the form settings use, so renaming a case is
    // free while changing its string alters which settings text is accepted.
    static const RawTextTable<MultiplicityStyle> table("MultiplicityStyle",
                                                       {{MultiplicityStyle::off, "none"},
                                                        {MultiplicityStyle::count, "count"},
                                                        {MultiplicityStyle::dots, "dots"},
                                                        {MultiplicityStyle::segments, "segments"}});
    return table;
}

const RawTextTable<MultiplicityOverflow>& overflowTable() {
    // This table has no "none" entry, so that text parses to no value here, and the same holds for
    // the division styles.
    static const RawTextTable<MultiplicityOverflow> table(
        "MultiplicityOverflow",
        {{MultiplicityOverflow::simple, "simple"}, {MultiplicityOverflow::exact, "exact"}});
    return table;
}

const RawTextTable<SegmentDivisionStyle>& divisionTable() {
    // The strings choose the branch in BarGeometry::indicatorSegmentRun: "places" divides whatever
    // the length, "fit" divides only up to the segment capacity, and "share" yields the single
    // track.
    static const RawTextTable<SegmentDivisionStyle> table("SegmentDivisionStyle",
                                                          {{SegmentDivisionStyle::fit, "fit"},
                                                           {SegmentDivisionStyle::places, "places"},
                                                           {SegmentDivisionStyle::share, "share"}});
    return table;
}

} // namespace

// The overloads differ only in the enum type, which selects the table, so generic code can call
// rawValue on any of these styles.
const std::string& rawValue(ActiveIndicatorStyle value) {
    return activeTable().toString(value);
}
const std::string& rawValue(SectionBoundaryStyle value) {
    return boundaryTable().toString(value);
}
const std::string& rawValue(MultiplicityStyle value) {
    return multiplicityTable().toString(value);
}
const std::string& rawValue(MultiplicityOverflow value) {
    return overflowTable().toString(value);
}
const std::string& rawValue(SegmentDivisionStyle value) {
    return divisionTable().toString(value);
}

// Parsers carry the type in their names because overloads cannot differ by return type alone. An
// empty result leaves the choice of a default to the caller.
std::optional<ActiveIndicatorStyle> parseActiveIndicatorStyle(std::string_view text) {
    return activeTable().parse(text);
}
std::optional<SectionBoundaryStyle> parseSectionBoundaryStyle(std::string_view text) {
    return boundaryTable().parse(text);
}
std::optional<MultiplicityStyle> parseMultiplicityStyle(std::string_view text) {
    return multiplicityTable().parse(text);
}
std::optional<MultiplicityOverflow> parseMultiplicityOverflow(std::string_view text) {
    return overflowTable().parse(text);
}
std::optional<SegmentDivisionStyle> parseSegmentDivisionStyle(std::string_view text) {
    return divisionTable().parse(text);
}

const std::vector<ActiveIndicatorStyle>& allActiveIndicatorStyles() {
    // The list is written out separately from the table above, and nothing ties the two together:
    // a new case must be added to both, in declaration order here.
    static const std::vector<ActiveIndicatorStyle> cases{
        ActiveIndicatorStyle::hidden, ActiveIndicatorStyle::dot, ActiveIndicatorStyle::bar};
    return cases;
}
const std::vector<SectionBoundaryStyle>& allSectionBoundaryStyles() {
    static const std::vector<SectionBoundaryStyle> cases{SectionBoundaryStyle::hidden,
                                                         SectionBoundaryStyle::line};
    return cases;
}
const std::vector<MultiplicityStyle>& allMultiplicityStyles() {
    // Keep this in step with multiplicityTable; a case left out still compiles but is absent from
    // whatever walks the list.
    static const std::vector<MultiplicityStyle> cases{
        MultiplicityStyle::off, MultiplicityStyle::count, MultiplicityStyle::dots,
        MultiplicityStyle::segments};
    return cases;
}
const std::vector<MultiplicityOverflow>& allMultiplicityOverflows() {
    static const std::vector<MultiplicityOverflow> cases{MultiplicityOverflow::simple,
                                                         MultiplicityOverflow::exact};
    return cases;
}
const std::vector<SegmentDivisionStyle>& allSegmentDivisionStyles() {
    static const std::vector<SegmentDivisionStyle> cases{
        SegmentDivisionStyle::fit, SegmentDivisionStyle::places, SegmentDivisionStyle::share};
    return cases;
}

bool isVisible(ActiveIndicatorStyle value) {
    // Tests against hidden, so a case added later counts as visible without a change here.
    return value != ActiveIndicatorStyle::hidden;
}
bool isBar(ActiveIndicatorStyle value) {
    return value == ActiveIndicatorStyle::bar;
}
bool isVisible(SectionBoundaryStyle value) {
    // Tests for line itself, unlike the overload for the active-window mark, so a case added later
    // counts as not visible until it is named here.
    return value == SectionBoundaryStyle::line;
}
bool usesCountBadge(MultiplicityStyle value) {
    return value == MultiplicityStyle::count;
}
bool drawsSlotRun(MultiplicityStyle value) {
    // True for segments as well as dots, so a caller that must tell them apart also asks
    // dividesOneBar. For count this is false and usesCountBadge is true; for off all three are
    // false.
    return value == MultiplicityStyle::dots || value == MultiplicityStyle::segments;
}
bool dividesOneBar(MultiplicityStyle value) {
    return value == MultiplicityStyle::segments;
}
bool namesTheRemainder(MultiplicityOverflow value) {
    // Only concerns the text or look of the remainder; the geometry of the run does not take this
    // setting.
    return value == MultiplicityOverflow::exact;
}

} // namespace vorlane

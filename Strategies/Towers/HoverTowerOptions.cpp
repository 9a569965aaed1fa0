// The tokens of the tower's option values.
#include "Strategies/Towers/HoverTowerOptions.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

// Converts each hover tower option between its enum value and its text token, and lists the cases
// of each enum. Every enum has one table, built on first use inside its accessor function, and
// both rawValue and the matching parse function go through it, so the two directions cannot drift
// apart. The case lists are written out separately and do not come from the tables.
template <class E> using Table = platform::RawTextTable<E>;

const Table<HoverTowerHeaderStyle>& headerTable() {
    // A function-local static is initialised once, on the first call, even with several threads,
    // and does not depend on the order in which other files' globals are set up.
    static const Table<HoverTowerHeaderStyle> table(
        "HoverTowerHeaderStyle",
        {{HoverTowerHeaderStyle::overlay, "overlay"}, {HoverTowerHeaderStyle::stacked, "stacked"}});
    return table;
}

const Table<HoverTowerGridFill>& fillTable() {
    // The token "auto" differs from its enumerator because `auto` is a C++ keyword and cannot be a
    // name.
    static const Table<HoverTowerGridFill> table("HoverTowerGridFill",
                                                 {{HoverTowerGridFill::along, "along"},
                                                  {HoverTowerGridFill::away, "away"},
                                                  {HoverTowerGridFill::automatic, "auto"}});
    return table;
}

const Table<HoverTowerNestedOpen>& nestedTable() {
    static const Table<HoverTowerNestedOpen> table(
        "HoverTowerNestedOpen",
        {{HoverTowerNestedOpen::beside, "beside"}, {HoverTowerNestedOpen::inPlace, "in-place"}});
    return table;
}

const Table<HoverTowerAlignment>& alignmentTable() {
    // The tokens are the stored form, so changing one here would leave values saved under the old
    // text unrecognised by the parse function.
    static const Table<HoverTowerAlignment> table(
        "HoverTowerAlignment", {{HoverTowerAlignment::start, "start"},
                                {HoverTowerAlignment::center, "center"},
                                {HoverTowerAlignment::end, "end"},
                                {HoverTowerAlignment::centerFirstColumn, "center-first-column"}});
    return table;
}

} // namespace

const std::string& rawValue(HoverTowerHeaderStyle value) {
    return headerTable().toString(value);
}
std::optional<HoverTowerHeaderStyle> parseHoverTowerHeaderStyle(std::string_view text) {
    return headerTable().parse(text);
}
const std::vector<HoverTowerHeaderStyle>& allHoverTowerHeaderStyles() {
    // A new enumerator has to be added here as well as to the enum and its table, in declaration
    // order, as nothing ties the three together.
    static const std::vector<HoverTowerHeaderStyle> all{HoverTowerHeaderStyle::overlay,
                                                        HoverTowerHeaderStyle::stacked};
    return all;
}

const std::string& rawValue(HoverTowerGridFill value) {
    return fillTable().toString(value);
}
std::optional<HoverTowerGridFill> parseHoverTowerGridFill(std::string_view text) {
    return fillTable().parse(text);
}
const std::vector<HoverTowerGridFill>& allHoverTowerGridFills() {
    static const std::vector<HoverTowerGridFill> all{
        HoverTowerGridFill::along, HoverTowerGridFill::away, HoverTowerGridFill::automatic};
    return all;
}

const std::string& rawValue(HoverTowerNestedOpen value) {
    return nestedTable().toString(value);
}
std::optional<HoverTowerNestedOpen> parseHoverTowerNestedOpen(std::string_view text) {
    return nestedTable().parse(text);
}
const std::vector<HoverTowerNestedOpen>& allHoverTowerNestedOpens() {
    static const std::vector<HoverTowerNestedOpen> all{HoverTowerNestedOpen::beside,
                                                       HoverTowerNestedOpen::inPlace};
    return all;
}

const std::string& rawValue(HoverTowerAlignment value) {
    return alignmentTable().toString(value);
}
std::optional<HoverTowerAlignment> parseHoverTowerAlignment(std::string_view text) {
    return alignmentTable().parse(text);
}
const std::vector<HoverTowerAlignment>& allHoverTowerAlignments() {
    // centerFirstColumn stays a separate case with its own token, although the grid layout's
    // alignment offset treats it the same as center.
    static const std::vector<HoverTowerAlignment> all{
        HoverTowerAlignment::start, HoverTowerAlignment::center, HoverTowerAlignment::end,
        HoverTowerAlignment::centerFirstColumn};
    return all;
}

} // namespace vorlane

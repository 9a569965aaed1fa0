// The tokens of the tower's child order and direction.
#include "Strategies/Towers/HoverTowerChildOrder.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

// Built on the first call and kept until program exit, so rawValue() and
// parseHoverTowerChildOrder() read the same pairs and cannot drift apart. The tokens are what a
// settings bag stores: a renamed token makes an already stored one unreadable, and the geometry
// then falls back to its default order.
const platform::RawTextTable<HoverTowerChildOrder>& orderTable() {
    static const platform::RawTextTable<HoverTowerChildOrder> table(
        "HoverTowerChildOrder", {{HoverTowerChildOrder::none, "none"},
                                 {HoverTowerChildOrder::age, "age"},
                                 {HoverTowerChildOrder::windowName, "window-name"},
                                 {HoverTowerChildOrder::appName, "app-name"}});
    return table;
}

const platform::RawTextTable<HoverTowerOrderDirection>& directionTable() {
    static const platform::RawTextTable<HoverTowerOrderDirection> table(
        "HoverTowerOrderDirection", {{HoverTowerOrderDirection::ascending, "ascending"},
                                     {HoverTowerOrderDirection::descending, "descending"}});
    return table;
}

} // namespace

const std::string& rawValue(HoverTowerChildOrder order) {
    return orderTable().toString(order);
}

std::optional<HoverTowerChildOrder> parseHoverTowerChildOrder(std::string_view text) {
    return orderTable().parse(text);
}

const std::vector<HoverTowerChildOrder>& allHoverTowerChildOrders() {
    // Written out by hand, so a new enumerator has to be added here as well as in orderTable().
    // The settings page derives the condition of its "Direction" row from this list.
    static const std::vector<HoverTowerChildOrder> all{
        HoverTowerChildOrder::none, HoverTowerChildOrder::age, HoverTowerChildOrder::windowName,
        HoverTowerChildOrder::appName};
    return all;
}

const std::string& rawValue(HoverTowerOrderDirection direction) {
    return directionTable().toString(direction);
}

// Gives nothing for unknown text instead of a default; HoverTowerGeometry::make() supplies
// ascending in that case.
std::optional<HoverTowerOrderDirection> parseHoverTowerOrderDirection(std::string_view text) {
    return directionTable().parse(text);
}

const std::vector<HoverTowerOrderDirection>& allHoverTowerOrderDirections() {
    // Must name the same cases as directionTable().
    static const std::vector<HoverTowerOrderDirection> all{HoverTowerOrderDirection::ascending,
                                                           HoverTowerOrderDirection::descending};
    return all;
}

} // namespace vorlane

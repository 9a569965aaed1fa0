// The order of a hover tower's children as the user chose it ("tower-order") and its direction
// ("tower-order-direction").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Tokens "none", "age", "window-name", "app-name", in this case order.
enum class HoverTowerChildOrder { none, age, windowName, appName };
// Tokens "ascending", "descending".
enum class HoverTowerOrderDirection { ascending, descending };

// Construction from the stored token is exact (letter case counts); any other text gives nothing.
const std::string& rawValue(HoverTowerChildOrder order);
std::optional<HoverTowerChildOrder> parseHoverTowerChildOrder(std::string_view text);
const std::vector<HoverTowerChildOrder>& allHoverTowerChildOrders();

const std::string& rawValue(HoverTowerOrderDirection direction);
std::optional<HoverTowerOrderDirection> parseHoverTowerOrderDirection(std::string_view text);
const std::vector<HoverTowerOrderDirection>& allHoverTowerOrderDirections();

} // namespace vorlane

// Assembles an item's context menu from its own verbs (capability keys) and the rows
// extensions contributed, in one fixed order.
#pragma once

#include "Engine/Commands/MenuEntry.h"
#include "Engine/Model/CapabilityKeys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorlane {

class ContextMenuBuilder final {
public:
    ContextMenuBuilder() = delete;

    // Every vended key but "accept-drop" (accepting drops is never a menu row) becomes a row in
    // the primary section that invokes that capability, titled and ordered by the two functions
    // (called once per key, title first, during the call only); duplicates stay. The
    // contributed rows follow unchanged. The whole is then ordered by section (primary, item,
    // extension), then order (smaller first), then title (code points of the canonical form:
    // upper case before lower case, no locale), then position in that combined list. Nothing
    // is merged, dropped or given a separator here.
    static std::vector<MenuEntry>
    build(const std::vector<std::string>& vendedKeys,
          const std::function<std::string(const std::string& key)>& titleForKey,
          const std::function<std::int64_t(const std::string& key)>& baselineOrder,
          std::vector<MenuEntry> contributed);

    // The capability by which an item accepts drops.
    static constexpr const char* acceptDropKey = CapabilityKeys::acceptDrop.data();
};

} // namespace vorlane

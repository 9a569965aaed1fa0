// Which item carries the active-item mark, which member of a set of windows is the active one,
// and which kind of mark an item draws. Plain functions of their arguments.
#pragma once

#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class ActiveItemMarking final {
public:
    ActiveItemMarking() = delete;

    // True as soon as one holds: the frontmost identity is given and its token equals the
    // item's; the traits contain the active trait; the frontmost application's trait is given
    // and the traits contain it.
    static bool isActive(const ItemIdentity& identity, const TextSet& traits,
                         const std::optional<ItemIdentity>& frontmost,
                         const std::string& activeTrait,
                         const std::optional<std::string>& frontmostAppTrait);
};

// How many windows an item stands for and which of them is the active one.
struct WindowSetOrdinal {
    struct Member {
        ItemIdentity identity;
        TextSet traits;
    };

    std::int64_t slotCount = 0;
    std::optional<std::int64_t> activeIndex;

    // slotCount is the number of members; activeIndex the first member that is active by the
    // tests of ActiveItemMarking::isActive, none when none is. An empty list gives (0, none).
    static WindowSetOrdinal resolve(const std::vector<Member>& members,
                                    const std::optional<ItemIdentity>& frontmost,
                                    const std::string& activeTrait,
                                    const std::optional<std::string>& frontmostAppTrait);

    bool operator==(const WindowSetOrdinal&) const = default;
};

class WindowSetMark final {
public:
    WindowSetMark() = delete;

    // Only dots and segments draw a run, only from minimumSlotCount slots on (equal counts draw)
    // and never on an item that hosts member cells.
    static bool drawsSlotRun(MultiplicityStyle style, std::int64_t slotCount,
                             std::int64_t minimumSlotCount, bool hostsMemberCells);
    // A visible indicator style, and neither a slot run drawn nor member cells hosted.
    static bool drawsSingleMark(ActiveIndicatorStyle style, bool slotRunDraws,
                                bool hostsMemberCells);
};

} // namespace vorlane

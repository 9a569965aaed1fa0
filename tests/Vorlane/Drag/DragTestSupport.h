// A recording double of the drag's port to the bar: drawn item views the test lays out, a roster
// and its overlay, placement overrides in a table, and a log of every write in order.
#pragma once

#include "Vorlane/Drag/DragDraftPort.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::drag::test_support {

// Two user groups' tokens, and an identity from a token.
inline const std::string groupG = "group:usergroup:g";
inline const std::string groupH = "group:usergroup:h";

inline ItemIdentity id(const std::string& token) {
    return ItemIdentity{token};
}

inline DragItemViewFrame itemView(const std::string& token, double start, double extent,
                                  std::string section = "primary") {
    return DragItemViewFrame{
        ItemIdentity{token}, std::move(section), platform::Rect{{start, 0}, {extent, 40}}, {}};
}

// A container at `start` whose members are `extent` wide, `cellGap` apart, from `inset` inside.
inline DragItemViewFrame groupView(const std::string& token, double start,
                                   const std::vector<std::string>& members, double extent,
                                   double cellGap, double inset = 4,
                                   std::string section = "primary") {
    DragItemViewFrame view;
    view.identity = ItemIdentity{token};
    view.section = std::move(section);
    double at = inset;
    for (const auto& member : members) {
        view.members.push_back(itemView(member, at, extent, view.section));
        at += extent + cellGap;
    }
    const double length = members.empty() ? extent : at - cellGap + inset;
    view.frame = platform::Rect{{start, 0}, {length, 40}};
    return view;
}

inline UserGroupRecord userGroup(const std::string& token, std::vector<std::string> members,
                                 std::string name = "Work") {
    UserGroupRecord record;
    record.identityToken = token;
    record.name = std::move(name);
    for (auto& member : members) {
        record.memberIdentities.push_back(ItemIdentity{std::move(member)});
    }
    return record;
}

class FakeDragPort : public DragDraftPort {
public:
    bool contentContainer = true;
    int layouts = 0;
    std::vector<DragItemViewFrame> views;
    bool vertical = false;
    std::optional<double> settled;
    double size = 44;
    double modifier = 1;
    std::vector<UserGroupRecord> records;
    std::optional<std::vector<UserGroupRecord>> overlay;
    std::map<std::string, std::string> owners; // identity token -> source
    std::map<std::pair<std::string, std::string>, ItemPlacement> placements;
    int gestureSettles = 0;
    int persists = 0;
    std::vector<std::pair<std::vector<ItemIdentity>, std::unordered_map<ItemIdentity, std::string>>>
        pinnedOrders;
    // Every write, in order: "overlay", "overlay-", "save <token>", "remove <token>",
    // "pin <source> <token> <ordinal>", "place <source> <token>", "unpin <source> <token>",
    // "settle", "persist", "order". A benchmark switches the log off.
    std::vector<std::string> writes;
    bool logsWrites = true;

    bool hasContentContainer() const override { return contentContainer; }
    void layoutContentNow() override { ++layouts; }
    std::vector<DragItemViewFrame> topLevelItemViews() const override {
        return contentContainer ? views : std::vector<DragItemViewFrame>{};
    }
    bool isVertical() const override { return vertical; }
    std::optional<double> settledGap() const override { return settled; }
    double itemSize() const override { return size; }
    double gapModifier() const override { return modifier; }

    std::vector<UserGroupRecord> roster() const override { return records; }
    void setRecordsOverlay(std::optional<std::vector<UserGroupRecord>> shown) override {
        log(shown ? "overlay" : "overlay-");
        overlay = std::move(shown);
    }
    void saveGroup(const UserGroupRecord& record) override {
        writes.push_back("save " + record.identityToken);
        for (auto& existing : records) {
            if (existing.identityToken == record.identityToken) {
                existing = record;
                return;
            }
        }
        records.push_back(record);
    }
    void removeGroup(const std::string& token) override {
        writes.push_back("remove " + token);
        std::erase_if(records, [&](const auto& record) { return record.identityToken == token; });
    }

    std::optional<std::string> sourceID(const ItemIdentity& identity) const override {
        const auto found = owners.find(identity.token);
        return found == owners.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<ItemPlacement> placement(const std::string& source,
                                           const ItemIdentity& identity) const override {
        const auto found = placements.find({source, identity.token});
        return found == placements.end() ? std::nullopt : std::optional(found->second);
    }
    void setPlacement(const ItemPlacement& value, const std::string& source,
                      const ItemIdentity& identity) override {
        const auto* pinned = std::get_if<ItemPlacement::Pinned>(&value.value());
        if (logsWrites && pinned) {
            log("pin " + source + " " + identity.token + " " + std::to_string(pinned->ordinal));
        } else if (logsWrites) {
            log("place " + source + " " + identity.token);
        }
        placements[{source, identity.token}] = value;
    }
    void removePlacement(const std::string& source, const ItemIdentity& identity) override {
        if (logsWrites) {
            log("unpin " + source + " " + identity.token);
        }
        placements.erase({source, identity.token});
    }

    void scheduleGestureSettle() override {
        writes.push_back("settle");
        ++gestureSettles;
    }
    void persistAfterRefresh() override {
        writes.push_back("persist");
        ++persists;
    }
    void pinRenderedOrder(const std::vector<ItemIdentity>& order,
                          const std::unordered_map<ItemIdentity, std::string>& hints) override {
        writes.push_back("order");
        pinnedOrders.emplace_back(order, hints);
    }

    void log(std::string write) {
        if (logsWrites) {
            writes.push_back(std::move(write));
        }
    }

    std::optional<std::int64_t> pinnedOrdinal(const std::string& source,
                                              const std::string& token) const {
        const auto found = placements.find({source, token});
        if (found == placements.end()) {
            return std::nullopt;
        }
        const auto* pinned = std::get_if<ItemPlacement::Pinned>(&found->second.value());
        return pinned ? std::optional(pinned->ordinal) : std::nullopt;
    }
};

} // namespace vorlane::drag::test_support

// Building the settle trace's lines.
#include "Vorlane/Render/SettleTrace.h"

#include "Platform/Text/NumberText.h"

#include <algorithm>

namespace vorlane::SettleTrace {

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += parts[i];
    }
    return text;
}

std::string dragText(const DragFacts& drag) {
    return "ticket=" + std::to_string(drag.ticket) + " dragLive=" + (drag.live ? "true" : "false");
}

bool byToken(const ItemIdentity& a, const ItemIdentity& b) {
    return a.token < b.token;
}

template <class Map> std::vector<ItemIdentity> sortedKeys(const Map& map) {
    std::vector<ItemIdentity> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) {
        keys.push_back(entry.first);
    }
    std::sort(keys.begin(), keys.end(), byToken);
    return keys;
}

template <class Map>
std::optional<typename Map::mapped_type> lookup(const Map& map, const ItemIdentity& key) {
    const auto found = map.find(key);
    return found == map.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

std::string point(const std::optional<platform::Rect>& frame) {
    if (!frame) {
        return "none";
    }
    return "(" + platform::formatFixed(frame->origin.x, 0) + "," +
           platform::formatFixed(frame->origin.y, 0) + ")";
}

VisibilityChanges visibilityChanges(const std::vector<ShownView>& views,
                                    const std::unordered_map<ItemIdentity, Visibility>& last) {
    VisibilityChanges changes;
    for (const ShownView& view : views) {
        const std::string& name = view.identity.token;
        const auto found = last.find(view.identity);
        if (found != last.end() && found->second.hidden != view.hidden) {
            std::string line =
                name + (view.hidden ? " HIDE" : " UNHIDE") + " at " + point(view.frame);
            if (!view.hidden) {
                line += " (was at " + point(found->second.frame) + ")";
            }
            changes.lines.push_back(std::move(line));
        } else if (found != last.end()) {
            if (!view.hidden && view.frame != found->second.frame) {
                changes.lines.push_back(name + " reframed " + point(found->second.frame) + " -> " +
                                        point(view.frame));
            }
        } else if (!view.hidden) {
            changes.lines.push_back(name + " enters visible at " + point(view.frame));
        }
        changes.states.insert_or_assign(view.identity, Visibility{view.hidden, view.frame});
    }
    return changes;
}

std::string visibilityLine(std::int64_t millisecondsSince1970, const std::string& phase,
                           std::int64_t pass, const DragFacts& drag,
                           const std::vector<ItemIdentity>& settling,
                           const std::vector<std::string>& changes) {
    std::vector<std::string> quoted;
    for (const ItemIdentity& identity : settling) {
        quoted.push_back("\"" + identity.token + "\"");
    }
    return "t=" + std::to_string(millisecondsSince1970) + " " + phase +
           " pass=" + std::to_string(pass) + " " + dragText(drag) + " settling=[" +
           joined(quoted, ", ") + "] [" + joined(changes, " | ") + "]";
}

std::optional<std::string>
settleLine(std::int64_t pass, const DragFacts& drag, const FrameMotionPolicy::Frames& dropOrigins,
           const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& decisions,
           const FrameMotionPolicy::Frames& targets,
           const std::unordered_set<ItemIdentity>& moved) {
    if (dropOrigins.empty() && moved.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> pending;
    for (const ItemIdentity& identity : sortedKeys(dropOrigins)) {
        std::string decision = "absent";
        if (const auto found = decisions.find(identity); found != decisions.end()) {
            if (const auto* move = found->second.as<FrameMotionPolicy::Motion::Move>()) {
                decision = "move from=" + point(move->from);
            } else if (found->second.as<FrameMotionPolicy::Motion::Snap>()) {
                decision = "snap";
            } else {
                decision = "appear";
            }
        }
        pending.push_back(identity.token + "{origin=" + point(lookup(dropOrigins, identity)) + " " +
                          decision + " to=" + point(lookup(targets, identity)) +
                          " spent=" + (moved.contains(identity) ? "YES" : "no") + "}");
    }
    std::vector<ItemIdentity> glided(moved.begin(), moved.end());
    std::sort(glided.begin(), glided.end(), byToken);
    std::vector<std::string> withoutOrigin;
    for (const ItemIdentity& identity : glided) {
        if (dropOrigins.contains(identity)) {
            continue;
        }
        std::optional<platform::Rect> from;
        if (const auto found = decisions.find(identity); found != decisions.end()) {
            if (const auto* move = found->second.as<FrameMotionPolicy::Motion::Move>()) {
                from = move->from;
            }
        }
        withoutOrigin.push_back(identity.token + "{from=" + point(from) +
                                " to=" + point(lookup(targets, identity)) + "}");
    }
    return "pass=" + std::to_string(pass) + " " + dragText(drag) + " pending=[" +
           joined(pending, " ") + "] glidedWithoutOrigin=[" + joined(withoutOrigin, " ") + "]";
}

std::string dropLine(std::int64_t millisecondsSince1970, bool returned) {
    return "t=" + std::to_string(millisecondsSince1970) + " performDragOperation returned " +
           (returned ? "true" : "false");
}

} // namespace vorlane::SettleTrace

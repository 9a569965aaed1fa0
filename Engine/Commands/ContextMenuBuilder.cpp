// The context menu's order: section, order, canonical title, then arrival.
#include "Engine/Commands/ContextMenuBuilder.h"

#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <utility>

namespace vorlane {

// Collects the item's own verbs and the contributed rows in one vector, sorts small keys that
// refer to those rows by index, then moves the rows out in key order. The rows stay where they are
// while the keys are sorted, which keeps every index valid until the last loop.
std::vector<MenuEntry>
ContextMenuBuilder::build(const std::vector<std::string>& vendedKeys,
                          const std::function<std::string(const std::string& key)>& titleForKey,
                          const std::function<std::int64_t(const std::string& key)>& baselineOrder,
                          std::vector<MenuEntry> contributed) {
    std::vector<MenuEntry> rows;
    rows.reserve(vendedKeys.size() + contributed.size());
    for (const auto& key : vendedKeys) {
        if (key == acceptDropKey) {
            continue;
        }
        MenuEntry row;
        row.title = titleForKey(key);
        row.order = baselineOrder(key);
        row.action = MenuAction::capability(key);
        row.section = MenuSection::primary;
        row.precededBySeparator = false;
        rows.push_back(std::move(row));
    }
    // Appended after the item's own rows, so on equal section, order and title the item's own row
    // has the smaller position and comes first.
    rows.insert(rows.end(), std::make_move_iterator(contributed.begin()),
                std::make_move_iterator(contributed.end()));

    // Sort keys computed once; the position breaks every remaining tie.
    struct Key {
        MenuSection section;
        std::int64_t order;
        std::string title; // canonical form: its UTF-8 byte order is code point order
        std::size_t position;
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (std::size_t position = 0; position < rows.size(); ++position) {
        keys.push_back(Key{rows[position].section, rows[position].order,
                           platform::nfc(rows[position].title), position});
    }
    // std::sort is not stable, but no two keys share a position, so the result is fully
    // determined. Keys (primary, 10, "Open", 0), (extension, 0, "Add", 1) and (primary, 5,
    // "Rename", 2) give the positions 2, 0, 1.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return std::tie(a.section, a.order, a.title, a.position) <
               std::tie(b.section, b.order, b.title, b.position);
    });

    std::vector<MenuEntry> ordered;
    ordered.reserve(rows.size());
    for (const auto& key : keys) {
        // Each position occurs in exactly one key, so no row is moved from twice.
        ordered.push_back(std::move(rows[key.position]));
    }
    return ordered;
}

} // namespace vorlane

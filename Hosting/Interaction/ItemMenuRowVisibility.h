// Which kinds of item-menu rows the user has hidden. A row key names a kind of row (the
// capability key or command identifier a menu entry acts on, or the host row's key); the
// settings "itemMenuRow." + row key hold the choices, one toggle per kind of row, and the input
// router drops every hidden row before it adds it to a menu.
#pragma once

#include "Engine/Commands/MenuEntry.h"
#include "Engine/Configuration/SettingsPage.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The titles one row key shows across items.
// A row that does the same for other items under a title of its own and is switched on another
// page: an application's "Show in Files" beside the files' "Reveal in Files".
struct ItemMenuRowElsewhere {
    // Whose menu shows it ("An application\u2019s menu"), its title there, and the page that
    // switches it.
    std::string rowsOwner;
    std::string title;
    std::string page;

    bool operator==(const ItemMenuRowElsewhere&) const = default;
};

struct ItemMenuRowDescriptor {
    std::string rowKey;
    std::set<std::string> titles;
    std::optional<ItemMenuRowElsewhere> elsewhere = std::nullopt;

    // The first title in code point order, or the row key without titles.
    std::string primaryTitle() const;
    // The other titles, in code point order.
    std::vector<std::string> alternateTitles() const;

    bool operator==(const ItemMenuRowDescriptor&) const = default;
};

struct ItemMenuRowVisibility {
    static constexpr bool shipped = true;
    static constexpr std::string_view configKeyPrefix = "itemMenuRow.";

    std::set<std::string> hiddenRowKeys;

    static std::string configKey(std::string_view rowKey);
    // The text after the prefix; none when the key lacks it.
    static std::optional<std::string> rowKey(std::string_view configKey);
    // The capability key or command identifier the entry acts on.
    static std::string rowKey(const MenuEntry& entry);

    bool shows(std::string_view rowKey) const;
    bool shows(const MenuEntry& entry) const;

    // For every bag key with the prefix, a stored "false" hides its row key; anything else
    // (absent included) leaves it shown.
    static ItemMenuRowVisibility
    resolved(const std::vector<std::string>& bagKeys,
             const std::function<std::optional<std::string>(const std::string& key)>& stored);
    // A row hidden by any of them is hidden.
    static ItemMenuRowVisibility unionOf(const std::vector<ItemMenuRowVisibility>& visibilities);

    bool operator==(const ItemMenuRowVisibility&) const = default;
};

// The host's own row, last on every item menu that no visibility hides.
namespace ItemMenuHostRow {
inline constexpr std::string_view customizeItemRowKey = "app.vorlane.host.customize-item";
inline constexpr std::string_view customizeItemTitle = "Customize Item\u2026";
} // namespace ItemMenuHostRow

namespace ItemMenuRowSettingsRows {

// One toggle per descriptor, in order: "Show “title”", on by default, bound to the row's key.
std::vector<SettingsRow> rows(const std::vector<ItemMenuRowDescriptor>& descriptors);

} // namespace ItemMenuRowSettingsRows

} // namespace vorlane

// Dock shapes: their stored form, their store and their alignment with a menu bar.
#include "Hosting/Verbs/ApplicationDockShape.h"

#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <exception>
#include <string_view>

namespace vorlane {

// Remembers which menu bar items an application's own menu rows correspond to, as index paths and
// not as titles. The alignment's shape function finds each row's path by searching the menu bar
// for its title, and its rows function later follows those paths through a live menu bar. Between
// the two, the store keeps one JSON document per application in user defaults. A path is right
// only while the menus keep their layout, so the store gives a shape back only for the application
// version it was learned from.
nlohmann::json toJson(const ApplicationDockShapeRow& value) {
    if (const auto* command = value.as<ApplicationDockShapeRow::Command>()) {
        nlohmann::json path = nlohmann::json::array();
        for (const auto index : command->menuBarPath) {
            path.push_back(index);
        }
        // A command at path 0, 3 is written as {"command":{"menuBarPath":[0,3]}}. The single outer
        // key names the case.
        return nlohmann::json{{"command", nlohmann::json{{"menuBarPath", std::move(path)}}}};
    }
    // The separator has nothing to store, but keeps an empty object so that both cases have the
    // same form.
    return nlohmann::json{{"separator", nlohmann::json::object()}};
}

void fromJson(const platform::JsonReader& reader, ApplicationDockShapeRow& out) {
    const auto found = reader.readCase("ApplicationDockShapeRow", {"command", "separator"});
    // The index is the position in the list passed to readCase, so that list and this test must
    // change together.
    if (found.index == 1) {
        out = ApplicationDockShapeRow::separator();
        return;
    }
    MenuBarPath path;
    for (const auto& index : found.payload.array("menuBarPath")) {
        // Indexes are taken as they are, negative or too large ones included; resolve turns those
        // away when the path is followed.
        path.push_back(index.asInt64());
    }
    out = ApplicationDockShapeRow::command(std::move(path));
}

nlohmann::json toJson(const ApplicationDockShape& value) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : value.rows) {
        rows.push_back(toJson(row));
    }
    return nlohmann::json{{"applicationVersion", value.applicationVersion},
                          {"rows", std::move(rows)}};
}

void fromJson(const platform::JsonReader& reader, ApplicationDockShape& out) {
    // Decoded into a local and moved out at the end, so a row that throws halfway leaves the
    // caller's shape untouched.
    ApplicationDockShape shape;
    shape.applicationVersion = reader.string("applicationVersion");
    for (const auto& row : reader.array("rows")) {
        // The separator is only a starting value, which fromJson replaces whichever case it reads.
        ApplicationDockShapeRow decoded = ApplicationDockShapeRow::separator();
        fromJson(row, decoded);
        shape.rows.push_back(std::move(decoded));
    }
    out = std::move(shape);
}

ApplicationDockShapeStore::ApplicationDockShapeStore(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

std::optional<ApplicationDockShape>
ApplicationDockShapeStore::shape(const std::string& bundleID,
                                 const std::string& applicationVersion) const {
    // A store without defaults is allowed: it finds nothing and records nothing, so the rows are
    // learned on each request.
    if (!defaults_) {
        return std::nullopt;
    }
    const auto data = defaults_->data(std::string(keyPrefix) + bundleID);
    if (!data) {
        return std::nullopt;
    }
    try {
        const auto document =
            platform::JsonReader::parse(std::span<const std::uint8_t>(data->data(), data->size()));
        ApplicationDockShape decoded;
        fromJson(platform::JsonReader(document), decoded);
        // The version is part of the document and not of the key. After an update from 1.9 to 2.0
        // the old shape is found, turned down here, and overwritten by the next record.
        if (decoded.applicationVersion != applicationVersion) {
            return std::nullopt;
        }
        return decoded;
    } catch (const std::exception&) {
        // Data that does not decode counts as no shape, so the caller learns it again and record
        // replaces the bad entry.
        return std::nullopt;
    }
}

void ApplicationDockShapeStore::record(const ApplicationDockShape& shape,
                                       const std::string& bundleID) {
    if (!defaults_) {
        return;
    }
    std::string text;
    try {
        // The text is complete before the defaults are touched, so a failure here keeps the
        // earlier entry.
        text = platform::dumpCompact(toJson(shape));
    } catch (const std::exception&) {
        return;
    }
    defaults_->set(std::string(keyPrefix) + bundleID,
                   platform::DefaultsData(text.begin(), text.end()));
}

namespace ApplicationDockShapeAlignment {

namespace {

// Where a desktop puts a menu of its own first on every application's menu bar, that menu is
// never searched. An application's menu bar here holds only the application's own menus, and
// its first one (often "File") carries commands like any other.
constexpr std::size_t firstSearchedTopLevelMenu = 0;

// A title as a row and a menu item are compared: without the spaces around it, which some
// toolkits pad a label with to line up its shortcut, and without the ellipsis that marks an item
// asking for more ("Preferences…", "Preferences...").
std::string_view comparedTitle(std::string_view title) {
    // Works on views throughout: the result points into the caller's title and is good only as
    // long as that text is.
    const auto trim = [](std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
        }
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
        }
        return text;
    };
    title = trim(title);
    for (const std::string_view ellipsis : {std::string_view("\u2026"), std::string_view("...")}) {
        // The title must be longer than the ellipsis, so one that is nothing but "..." stays as it
        // is. At most one ellipsis is removed.
        if (title.size() > ellipsis.size() && title.ends_with(ellipsis)) {
            title.remove_suffix(ellipsis.size());
            break;
        }
    }
    // Trimmed again for a space that stood before the ellipsis: "Save As ..." becomes "Save As "
    // and then "Save As".
    return trim(title);
}

std::optional<MenuBarPath> pathOf(const std::string& rowTitle,
                                  const std::vector<ApplicationMenuEntry>& menuBar) {
    const auto title = comparedTitle(rowTitle);
    // An empty title would match the first untitled item on the menu bar.
    if (title.empty()) {
        return std::nullopt;
    }
    std::deque<std::pair<MenuBarPath, const ApplicationMenuEntry*>> queue;
    // Only the items inside the top-level menus enter the queue. A row titled "File" therefore
    // does not match the File menu itself, and a top-level entry without a submenu is passed by.
    for (std::size_t top = firstSearchedTopLevelMenu; top < menuBar.size(); ++top) {
        if (const auto* menu = menuBar[top].as<ApplicationMenuEntry::Submenu>()) {
            for (std::size_t item = 0; item < menu->items.size(); ++item) {
                queue.emplace_back(
                    MenuBarPath{static_cast<std::int64_t>(top), static_cast<std::int64_t>(item)},
                    &menu->items[item]);
            }
        }
    }
    // Searches breadth first, so the shallowest match wins and menu bar order decides between
    // equals: an item at path 1, 4 is found before one of the same title at 0, 2, 0.
    while (!queue.empty()) {
        // Moved out of the queue before the pop, which destroys the front element while path and
        // entry are still needed.
        auto [path, entry] = std::move(queue.front());
        queue.pop_front();
        if (comparedTitle(entry->title()) == title) {
            return path;
        }
        // Only items with a two-index path are opened, so no path grows beyond three indexes: 0, 3
        // leads to 0, 3, 1, but a submenu found there is not searched. A submenu's own title was
        // already compared above, so a path can also end at a submenu.
        if (path.size() <= 2) {
            if (const auto* submenu = entry->as<ApplicationMenuEntry::Submenu>()) {
                for (std::size_t item = 0; item < submenu->items.size(); ++item) {
                    auto deeper = path;
                    deeper.push_back(static_cast<std::int64_t>(item));
                    queue.emplace_back(std::move(deeper), &submenu->items[item]);
                }
            }
        }
    }
    return std::nullopt;
}

// No leading or trailing separator, never two in a row.
template <class Row, class IsSeparator>
std::vector<Row> tidied(std::vector<Row> rows, IsSeparator isSeparator) {
    std::vector<Row> kept;
    for (auto& row : rows) {
        // Skips a separator at the start or right after another. With S for a separator, "S A S S
        // B S" leaves the loop as "A S B S", and the step after it drops the last one.
        if (isSeparator(row) && (kept.empty() || isSeparator(kept.back()))) {
            continue;
        }
        kept.push_back(std::move(row));
    }
    // One removal is enough, since the loop never keeps two separators in a row.
    if (!kept.empty() && isSeparator(kept.back())) {
        kept.pop_back();
    }
    return kept;
}

// Follows the path one index per level: 1, 2 means the third item of the second top-level menu.
// Gives null when an index is out of range or a step needs a submenu where there is none. The
// pointer leads into menuBar, so it must not outlive that vector.
const ApplicationMenuEntry* resolve(const MenuBarPath& path,
                                    const std::vector<ApplicationMenuEntry>& menuBar) {
    if (path.empty() || path[0] < 0 || static_cast<std::size_t>(path[0]) >= menuBar.size()) {
        return nullptr;
    }
    const ApplicationMenuEntry* current = &menuBar[static_cast<std::size_t>(path[0])];
    for (std::size_t step = 1; step < path.size(); ++step) {
        const auto* submenu = current->as<ApplicationMenuEntry::Submenu>();
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        if (!submenu || path[step] < 0 ||
            static_cast<std::size_t>(path[step]) >= submenu->items.size()) {
            return nullptr;
        }
        current = &submenu->items[static_cast<std::size_t>(path[step])];
    }
    return current;
}

} // namespace

// Rows whose titles are not found are left out, and the separators around them are tidied
// afterwards. If nothing matches, the result is a valid shape without rows, which can be stored
// like any other.
ApplicationDockShape shape(const std::vector<ApplicationMenuEntry>& dockRows,
                           const std::vector<ApplicationMenuEntry>& menuBar,
                           const std::string& applicationVersion) {
    std::vector<ApplicationDockShapeRow> rows;
    for (const auto& row : dockRows) {
        if (row.isSeparator()) {
            rows.push_back(ApplicationDockShapeRow::separator());
        } else if (auto path = pathOf(row.title(), menuBar)) {
            rows.push_back(ApplicationDockShapeRow::command(std::move(*path)));
        }
    }
    return ApplicationDockShape{applicationVersion,
                                tidied(std::move(rows), [](const ApplicationDockShapeRow& row) {
                                    return row.as<ApplicationDockShapeRow::Separator>() != nullptr;
                                })};
}

std::vector<ApplicationDockShapedRow> rows(const ApplicationDockShape& shape,
                                           const std::vector<ApplicationMenuEntry>& menuBar) {
    std::vector<ApplicationDockShapedRow> shaped;
    for (const auto& row : shape.rows) {
        const auto* command = row.as<ApplicationDockShapeRow::Command>();
        if (!command) {
            shaped.push_back(ApplicationDockShapedRow{ApplicationMenuEntry::separator(), {}});
            continue;
        }
        // The path alone decides and the title is not compared again, so the label shown is that
        // of the item the path leads to. A row whose path no longer leads anywhere is dropped.
        if (const auto* entry = resolve(command->menuBarPath, menuBar)) {
            shaped.push_back(ApplicationDockShapedRow{*entry, command->menuBarPath});
        }
    }
    // Tidied a second time although the stored shape already was: if B in "A S B S C" no longer
    // resolves, two separators would stand side by side.
    return tidied(std::move(shaped),
                  [](const ApplicationDockShapedRow& row) { return row.entry.isSeparator(); });
}

} // namespace ApplicationDockShapeAlignment

} // namespace vorlane

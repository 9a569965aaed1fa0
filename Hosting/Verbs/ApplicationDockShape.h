// An application's own menu commands as its item menu offers them (its "dock menu"), mapped by
// title onto the application's own menu bar: the bar never runs those commands itself, it
// presses the menu-bar command of the same title. The mapping, learned once per application
// version, is the application's dock shape: an ordered list of menu-bar paths and separators.
// Here: the shape records, their stored form and store, and the two alignments (building a shape
// from a dock menu and a menu bar, and laying a shape over the live menu bar).
#pragma once

#include "Hosting/Verbs/ApplicationMenuEntry.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Storage/UserDefaults.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// A menu-bar path: the first index counts among the menu bar's top-level menus, every further
// one among the menu items of the element named so far.
using MenuBarPath = std::vector<std::int64_t>;

class ApplicationDockShapeRow {
public:
    struct Command {
        MenuBarPath menuBarPath;
        bool operator==(const Command&) const = default;
    };
    struct Separator {
        bool operator==(const Separator&) const = default;
    };
    using Case = std::variant<Command, Separator>;

    static ApplicationDockShapeRow command(MenuBarPath path) {
        return ApplicationDockShapeRow(Command{std::move(path)});
    }
    static ApplicationDockShapeRow separator() { return ApplicationDockShapeRow(Separator{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const ApplicationDockShapeRow&) const = default;

private:
    explicit ApplicationDockShapeRow(Case value) : case_(std::move(value)) {}

    Case case_;
};

// {"command":{"menuBarPath":[3,0]}} or {"separator":{}}; reading needs exactly one of the two
// case keys ("Invalid number of keys found, expected one." otherwise), other keys are ignored.
nlohmann::json toJson(const ApplicationDockShapeRow& value);
void fromJson(const platform::JsonReader& reader, ApplicationDockShapeRow& out);

struct ApplicationDockShape {
    // The application version the shape was learned for ("unknown" when it could not be read).
    std::string applicationVersion;
    // In dock-menu order; never starts or ends with a separator, never holds two in a row.
    std::vector<ApplicationDockShapeRow> rows;

    bool operator==(const ApplicationDockShape&) const = default;
};

// {"applicationVersion":..,"rows":[..]}; both required, a failing row fails the whole shape.
nlohmann::json toJson(const ApplicationDockShape& value);
void fromJson(const platform::JsonReader& reader, ApplicationDockShape& out);

// A row of the live menu bar a shape resolves to: its entry as it is now (title, enablement,
// items) or a separator, and the path to press (empty for a separator).
struct ApplicationDockShapedRow {
    ApplicationMenuEntry entry;
    MenuBarPath menuBarPath;

    bool operator==(const ApplicationDockShapedRow&) const = default;
};

// One shape per application under "applicationDockShape." + bundle identifier, as the JSON text
// of the shape stored as data. Main thread, or wherever the defaults allow.
class ApplicationDockShapeStore {
public:
    static constexpr std::string_view keyPrefix = "applicationDockShape.";

    explicit ApplicationDockShapeStore(std::shared_ptr<platform::UserDefaults> defaults);

    // The stored shape when it decodes and was learned for exactly this version; otherwise
    // none (a stale or damaged shape stays stored until record() overwrites it).
    std::optional<ApplicationDockShape> shape(const std::string& bundleID,
                                              const std::string& applicationVersion) const;
    // Replaces what is stored for the application; nothing is stored when it cannot be encoded.
    void record(const ApplicationDockShape& shape, const std::string& bundleID);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

namespace ApplicationDockShapeAlignment {

// Each dock row found by title in the menu bar becomes a command with its path; separators stay;
// rows not found are left out. The separators are tidied at the end. Search: breadth first over
// the items of every top-level menu and their submenus, at most three levels; a top-level title
// never matches; the shallowest, then leftmost, then topmost match wins.
ApplicationDockShape shape(const std::vector<ApplicationMenuEntry>& dockRows,
                           const std::vector<ApplicationMenuEntry>& menuBar,
                           const std::string& applicationVersion);
// The shape's rows resolved over the live menu bar, rows whose paths no longer fit left out and
// the separators tidied.
std::vector<ApplicationDockShapedRow> rows(const ApplicationDockShape& shape,
                                           const std::vector<ApplicationMenuEntry>& menuBar);

} // namespace ApplicationDockShapeAlignment

} // namespace vorlane

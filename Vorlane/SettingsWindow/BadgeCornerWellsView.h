// The Badges page's corner editor: a sample item tile with a drop well on each of its four
// corners, and beside it a shelf of the badge kinds that keep no corner of their own. Dragging a
// badge onto a corner pins its kind there (a kind already there goes back to the shelf), dragging
// it back to the shelf lets the bar choose its corner again. The editor stores nothing itself: it
// reads and writes the placements through its controls, and reloads from what it computed.
#pragma once

#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Look/BadgeCorner.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeLookPolicy.h"
#include "Hosting/Settings/BadgeCornerSettingsRows.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QLabel;
class QMimeData;
class QVBoxLayout;
class QWidget;

namespace vorlane {

// The editor lives inside its view: whoever takes the view owns both, and the editor ends with it.
class BadgeCornerWellsView final {
public:
    using Placements = BadgeCornerSettingsRows::Placements;
    using ConfigRead = std::function<std::optional<std::string>(const std::string& extensionID,
                                                                const std::string& key)>;
    using ConfigWrite = std::function<void(const std::string& extensionID, const std::string& key,
                                           const std::string& value)>;

    struct Controls {
        // The registered kinds, in the order they are shown.
        std::vector<BadgeKindDescriptor> kinds;
        // Kind identifier to its placement, as stored now.
        std::function<Placements()> placementsRead;
        // Stores a whole placements map.
        std::function<void(const Placements&)> placementsWrite;
        std::function<BadgeLookPolicy()> lookPolicy;
        std::function<BadgeColorPolicy()> colorPolicy;
        // Whether the bar draws badges of the kind now; unset: every kind.
        std::function<bool(const BadgeKindDescriptor&)> drawn;
    };

    // A dragged badge is one item carrying only its kind identifier, as plain text of this type.
    static constexpr const char* badgeKindPasteboardType = "app.vorlane.badge-kind";
    static constexpr int tileSide = 88;
    static constexpr int wellSide = 22;
    static constexpr double overhangFraction = 0.5;
    static constexpr double cornerRadiusFraction = 0.42;
    static constexpr int editorWidth = 340;
    static constexpr const char* emptyShelfText = "No badges available.";
    // How a kind the bar places by itself is drawn in its well.
    static constexpr double automaticOpacity = 0.5;
    static constexpr const char* captionText =
        "Drag a badge onto a corner. Each corner holds one. Drag it back to the list to clear the "
        "corner.";

    // A new editor in a parentless view, loaded once from the controls. Main thread.
    static BadgeCornerWellsView& make(Controls controls);
    // The editor a view is, or nullptr.
    static BadgeCornerWellsView* of(QWidget* view);
    ~BadgeCornerWellsView();
    BadgeCornerWellsView(const BadgeCornerWellsView&) = delete;
    BadgeCornerWellsView& operator=(const BadgeCornerWellsView&) = delete;

    QWidget& view() const { return *view_; }

    // Rebuilds the wells' swatches and the shelf from `given`, or from the controls' placements
    // when none are given.
    void reload(const std::optional<Placements>& given = std::nullopt);

    // The payload of a drag of `kind`, owned by the caller (a drag takes it over).
    static QMimeData* dragPayload(const std::string& kind);
    // The kind a payload carries; none when it holds no text of the badge kind type.
    static std::optional<std::string> draggedKind(const QMimeData& payload);

    // The margin that keeps the overhanging wells inside the editor: half a well less the
    // corner's diagonal pull on the tile, never below 0.
    static double wellMargin();
    // The well's top-left corner in the tile's own coordinates (y down from its top edge).
    static std::pair<double, double> wellTopLeft(const BadgeCorner& corner);

    // What the editor shows now: the kind in each well, and the shelf's kinds in order.
    // A well with no pinned kind shows the kind the bar places there by itself, if any.
    std::optional<std::string> wellOccupant(const BadgeCorner& corner) const;
    bool wellShowsAutomatic(const BadgeCorner& corner) const;
    std::optional<BadgeRender> wellRender(const BadgeCorner& corner) const;
    std::vector<std::string> shelfKinds() const;
    std::vector<BadgeRender> shelfRenders() const;
    bool showsEmptyShelf() const;
    // The drop targets: a well's view, and the zone around the shelf.
    QWidget* wellView(const BadgeCorner& corner) const;
    QWidget& shelfDropZone() const;

    // Each kind's stored corner under its own extension ("badge-corner." and the kind); nothing
    // stored or nothing readable is automatic. One entry per kind.
    static Placements placementsFromSettings(const std::vector<BadgeKindDescriptor>& kinds,
                                             const ConfigRead& read);
    // Writes, one call per kind, the placements of `next` whose kind is registered and that
    // differ from what is stored now (a kind with no entry now counts as automatic).
    static void writePlacementsToSettings(const std::vector<BadgeKindDescriptor>& kinds,
                                          const ConfigRead& read, const ConfigWrite& write,
                                          const Placements& next);
    // The bar-wide dots-only choice of the chrome strategy, with each kind's own look ("value",
    // "dot" or "picture"; anything else is no choice).
    static BadgeLookPolicy lookPolicyFromSettings(const std::vector<BadgeKindDescriptor>& kinds,
                                                  const ConfigRead& read);
    // Each kind's own colour, when its stored token reads as one.
    static BadgeColorPolicy colorPolicyFromSettings(const std::vector<BadgeKindDescriptor>& kinds,
                                                    const ConfigRead& read);
    // The controls over those four, bound to the kinds and to the settings.
    static Controls controlsFromSettings(std::vector<BadgeKindDescriptor> kinds, ConfigRead read,
                                         ConfigWrite write);

    // An editor made from the controls and drawn by itself, where no window shows it, then
    // released: laid out at the size it asks for, the sample tile's frame in its coordinates
    // (origin at the bottom left), and its pixels one a point over white (none when nothing could
    // be drawn). Main thread.
    struct Drawing {
        platform::Size size;
        platform::Rect tile;
        std::optional<platform::Bitmap> bitmap;
    };
    static Drawing drawnAlone(Controls controls);

private:
    struct Parts;

    explicit BadgeCornerWellsView(Controls controls);
    void build();
    void dropOnWell(const BadgeCorner& corner, const std::string& kind);
    void dropOnShelf(const std::string& kind);

    Controls controls_;
    QWidget* view_ = nullptr;
    std::unique_ptr<Parts> parts_;
};

} // namespace vorlane

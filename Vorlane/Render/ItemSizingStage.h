// The sizing step of the render pass: it tells the size solve what each item is and measures the
// items as the solve asks (lowering each item once per pass), then pushes the answer into the
// item views. The arithmetic of the solve is `ItemSizeSolver` (Engine/Layout).
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Layout/CompactionPipeline.h"
#include "Engine/Layout/GapResolution.h"
#include "Engine/Layout/ItemSizeSolver.h"
#include "Engine/Look/BadgeCorner.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Rendering/BadgeArbiter.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeLookPolicy.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Resolution/SourceItem.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/RenderRecords.h"
#include "Vorlane/Render/RenderStageStates.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane {

class RenderCoordinator;

// The planted fault of views that keep their resting icon once compaction has shrunk the icons
// below the shrink floor: their cells shrink, their pictures do not.
inline constexpr std::string_view terminalTierIconsUnshrunkFault = "terminal-tier-icons-unshrunk";
// The planted fault of group members planned at the full item size however far the bar's icons
// have shrunk.
inline constexpr std::string_view membersAtFullItemSizeFault = "group-members-at-full-item-size";

// What the sizing measured of its plain items in earlier passes, kept by the bar's stages from
// one pass to the next: each item's sizes at the sides a solve sampled, with the box they were
// measured from and the context its leaves were measured in. The box is held, so while a view's
// pass box is the one held its item lowered to the very same box: a pass where one item changed
// measures that item alone.
class KeptSamples final {
public:
    // How many items have sizes kept.
    std::size_t keptItems() const;

private:
    friend class ItemSizingStage;
    static constexpr std::size_t maxSides = ItemSizeSolver::sampleSteps + 1;
    struct Record {
        std::size_t count = 0;
        std::array<double, maxSides> sides{};
        std::array<platform::Size, maxSides> sizes{};
    };
    struct Entry {
        LoweredItemCache::Box box;
        // By label mode (kept, dropped): the samples of two schedules (the upper phase's and the
        // whole one).
        std::array<std::array<Record, 2>, 2> records;
        // By label mode: the image and label leaves its base lowering draws.
        std::array<std::optional<ItemViewBuilder::DrawnLeaves>, 2> leaves;
        // What the sizing last gave the item's view: the view's box by its serial, with the
        // label mode, icon side and overlap it was lowered for.
        struct Applied {
            std::uint64_t serial = 0;
            bool labelsDropped = false;
            double side = 0;
            bool overlaps = false;
        };
        std::optional<Applied> applied;
        std::optional<ItemDegradation> degradation;
    };

    std::optional<ItemMeasureContext> context_;
    // The view set's measures epoch the samples were kept under.
    std::uint64_t epoch_ = 0;
    // The corners an overlapping item's badges kept when the sizing was last applied.
    std::optional<BadgeCornerSurvival> overlapCorners_;
    // Index for index with the views of the pass that kept them.
    std::vector<Entry> entries_;
};

// One stage per pass: it keeps what it lowered and measured for the pass, so the nine samples
// of an item at the same icon side cost one lowering.
class ItemSizingStage final : public SizingMeasures {
public:
    static constexpr double memberCellGap = 4.0;

    // An item lowered for sizing, and whether its label really was left out.
    struct Lowered {
        ResolvedBox box;
        bool labelSuppressed = false;
    };

    // Over the coordinator's item views and the items they show.
    explicit ItemSizingStage(RenderCoordinator& coordinator);
    // Over the views and items given (index for index; views past the items have none), which
    // outlive the stage.
    ItemSizingStage(RenderCoordinator& coordinator,
                    const std::vector<std::shared_ptr<BoxItemView>>& views,
                    const std::vector<SourceItem>& sources);

    // Made for this coordinator, and its items are still those it was made over.
    bool solves(const RenderCoordinator& coordinator) const;

    // What the solve knows of each item view, in bar order, and the settings it reads.
    const std::vector<SizingItem>& items() const { return items_; }
    SizingSettings settings() const;

    // Reads and keeps the samples of the items the running pass lowered to the boxes `kept`
    // holds, measuring only the others; `kept` outlives the stage. Outside a pass nothing is
    // kept.
    void keepSamplesIn(KeptSamples& kept);

    // The pressure solve over the items; the hover flags it settled on are noted in the state.
    BarSizing solveBarSizing(double available);
    // The views take the sizing: their scalar, their box at the icon side with or without the
    // label, group containers their granted member plan; the degradations and overlap are noted.
    void applyBarSizing(const BarSizing& sizing);

    // SizingMeasures: the drawn size of top-level item `index` at an icon side; none when it
    // cannot be lowered.
    std::optional<platform::Size> measure(std::size_t index, bool labelsDropped, double iconSide,
                                          double pad) override;
    bool measureSamples(std::size_t index, bool labelsDropped, const std::vector<double>& iconSides,
                        const std::vector<double>& pads, platform::Size* sizes) override;
    bool drawsBareIcon(std::size_t index, bool labelsDropped) override;
    bool drawsLabel(std::size_t index, bool labelsDropped) override;
    double facingBadgeFloor(std::size_t index, double leadingExtent,
                            double trailingExtent) override;
    platform::Size currentExtent(std::size_t index) override;

    std::vector<platform::Size> measureMembers(const std::vector<SourceItem>& members,
                                               bool labelsDropped, double side);
    // The wall between a group container's edge and its members.
    double containerInset(const std::vector<SourceItem>& members, double iconSide);
    // Under the standard hover effect, an item drawn as a bare icon reserves room to grow.
    bool reservesHoverRoom(const SourceItem& item, bool labelSuppressed,
                           std::optional<double> iconSide);

    // The kind of member container an item is; none for an item that is not member-laid.
    static std::optional<GapContext> gapContext(const SourceItem& item);
    // The item of another desktop that holds no window.
    static bool standsForDesktop(const SourceItem& item);
    // The item lowered with its label dropped when asked; an item that draws nothing without
    // its label keeps it, so one such item never stops the bar from dropping the others'.
    static std::optional<Lowered> lowerForSizing(RenderCoordinator& coordinator,
                                                 const SourceItem& item, bool labelsDropped,
                                                 std::optional<double> iconSide,
                                                 const BadgeCornerSurvival& corners);

    // The `enabled` flag of the first entry of that strategy; false when none.
    static bool isCompactionStepEnabled(std::string_view strategyID,
                                        const std::vector<CompactionPipelineEntry>& pipeline);
    // Tighten spacing, shrink icons and hide labels on; the item cap off.
    static const std::vector<CompactionPipelineEntry>& defaultCompactionPipeline();
    // The host's pipeline, else the default one.
    static std::vector<CompactionPipelineEntry> compactionPipeline(const RenderCoordinator& c);
    // The flex layout's protected sections; none without a host.
    static std::set<std::string> protectedSections(const RenderCoordinator& coordinator);
    // The compaction extension's tightest gap modifier; the default without a host.
    static double gapMinimum(const RenderCoordinator& coordinator);
    // The badge corners the overlap step keeps on an item that overlaps its predecessor; all
    // without a host or without that step.
    static BadgeCornerSurvival overlapSurvivingCorners(const RenderCoordinator& coordinator);

private:
    // The image and label leaves the item's base lowering in the label mode draws, kept with its
    // samples; none for an item past the pass's.
    ItemViewBuilder::DrawnLeaves drawnLeaves(std::size_t index, bool labelsDropped);
    struct MeasuredSide {
        bool labelsDropped = false;
        double side = 0;
        std::optional<platform::Size> size;
    };
    // An item lowered once per label mode at its resting icon side with every badge corner.
    // Made on first use: most items are lowered in one mode only, and a table of every item's
    // boxes made up front costs more than the lowering it saves. With its label kept, the box
    // the running pass lowered the item's view to serves.
    struct BaseLowering {
        const ResolvedBox* passBox = nullptr;
        std::unique_ptr<const std::optional<Lowered>> lowered[2];
    };
    // A base lowering: the box (none when the item draws nothing) and whether its label really
    // was left out.
    struct BaseBox {
        const ResolvedBox* box = nullptr;
        bool labelSuppressed = false;
        explicit operator bool() const { return box != nullptr; }
    };
    // The badges an item shows, by corner, with the policies they are drawn in.
    struct Badges {
        std::vector<std::unordered_map<BadgeCorner, CodableBadge>> byItem;
        BadgeLookPolicy lookPolicy;
        BadgeDraw::BadgeSize badgeSize = BadgeDraw::BadgeSize::medium;
        BadgeColorPolicy colorPolicy;
    };

    bool isProtected(const SourceItem& item) const;
    bool isFoldedAway(std::size_t index) const;
    bool isContainerView(std::size_t index) const;
    void applyContainerSizing(std::size_t index, const BarSizing& sizing);
    BaseBox baseLowering(std::size_t index, bool labelsDropped);
    // The item's view lowered at an icon side with the corners that keep their badges.
    std::optional<Lowered> loweredForView(std::size_t index, bool labelsDropped, double iconSide,
                                          const BadgeCornerSurvival& corners);
    std::optional<GapContext> itemContext(std::size_t index) const;
    // The kept entry of an item whose samples are kept: a plain item the running pass lowered;
    // none for any other.
    KeptSamples::Entry* keptEntry(std::size_t index);
    // The pass's shared hold of the item's pass box; none when the pass drew no such box.
    LoweredItemCache::Box heldPassBox(std::size_t index);
    const Badges& badges();
    platform::Size measuredExtent(const FlexBox& box, const ItemIdentity& identity);

    RenderCoordinator& coordinator_;
    const std::vector<std::shared_ptr<BoxItemView>>& views_;
    const std::vector<SourceItem>& sources_;
    // The item list the stage was made over: a new pass installs a new one.
    const SourceItem* sourceItemsSeen_ = nullptr;
    ChromeConfig chrome_;
    HoverEffect hoverEffect_;
    std::set<std::string> protected_;
    std::set<std::size_t> foldedAway_;
    std::optional<std::size_t> foldHost_;
    std::vector<SizingItem> items_;
    std::vector<std::optional<GapContext>> contexts_;
    std::vector<std::vector<MeasuredSide>> measured_;
    // While a solve runs, each item's kept shrunk sizes per label mode (kept, dropped), found on
    // its first shrunk measurement: its resting box holds for the stage, and nothing drops a
    // kept entry while the solve asks. Empty outside a solve.
    std::vector<std::array<ItemViewSet::ShrunkSizes*, 2>> shrunkEntries_;
    std::vector<BaseLowering> lowered_;
    std::optional<Badges> badges_;
    KeptSamples* kept_ = nullptr;
    // Where the search for the next held pass box starts among the drawn boxes.
    std::size_t heldCursor_ = 0;
};

} // namespace vorlane

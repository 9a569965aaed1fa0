// Sizing the bar's items for the length they may use. Every item declares its drawn size over
// the pressure scalar (1 at rest, 0 most compressed); the solve takes the largest scalar at which
// the items and the gaps between them fit, first with labels and then without them, and the
// answer is pushed into the item views. Gaps tighten between 1 and 0.5, icons shrink below 0.5;
// items of protected sections never give way.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Layout/CompactionPipeline.h"
#include "Engine/Layout/ExtentFunction.h"
#include "Engine/Look/BadgeCorner.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Rendering/BadgeArbiter.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeLookPolicy.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/Interaction/GapResolution.h"
#include "Hosting/Interaction/SectionPressurePolicy.h"
#include "Vorlane/Render/RenderRecords.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane {

class RenderCoordinator;

// One solver per pass: it keeps what it lowered and measured for the pass, so the nine samples
// of an item at the same icon side cost one lowering.
class ItemSizeSolver final {
public:
    static constexpr int sampleSteps = 8;
    static constexpr double leverBoundary = 0.5;
    static constexpr double shrunkIconFloor = 0.5;
    static constexpr double hoverReserveFraction = 0.1;
    static constexpr double badgeOverhangFraction = 0.5;
    static constexpr double badgeCornerRadiusFraction = 0.42;
    static constexpr double memberCellGap = 4.0;
    static constexpr double smallestMemberSide = 1.0;

    // An item lowered for sizing, and whether its label really was left out.
    struct Lowered {
        ResolvedBox box;
        bool labelSuppressed = false;
    };

    explicit ItemSizeSolver(RenderCoordinator& coordinator);

    // Made for this coordinator, and its items are still those it was made over.
    bool solves(const RenderCoordinator& coordinator) const;

    // The first label mode whose sizing fits, else the last one solved, else the resting sizing.
    BarSizing solveBarSizing(double available);
    // One solve with labels kept or dropped; none when some item cannot declare a size.
    std::optional<BarSizing> sizingCandidate(bool labelsDropped, bool shrinkIcons,
                                             bool tightenSpacing, const ChromeConfig& chrome,
                                             double available);
    // Every view at its current size, resting gaps, scalar 1.
    BarSizing fallbackBarSizing(const ChromeConfig& chrome);
    // The views take the sizing: their scalar, their box at the icon side with or without the
    // label, group containers their granted member plan; the degradations and overlap are noted.
    void applyBarSizing(const BarSizing& sizing);

    // The drawn size of top-level item `index` at an icon side; none when it cannot be lowered.
    std::optional<platform::Size> measureItem(std::size_t index, bool labelsDropped,
                                              double iconSide, double pad);
    std::vector<platform::Size> measureMembers(const std::vector<SourceItem>& members,
                                               bool labelsDropped, double side);
    // The gap after item `index` at a scalar, for the candidate being solved.
    double pairGap(std::size_t index, double scalar) const;
    std::optional<PairSide> pairSide(std::size_t index) const;
    PairGapKind pairGapKind(std::size_t index) const;
    std::vector<bool> hoverReserveFlags(bool labelsDropped);
    // Under the standard hover effect, an item drawn as a bare icon reserves room to grow.
    bool reservesHoverRoom(const SourceItem& item, bool labelSuppressed,
                           std::optional<double> iconSide);
    // The wall between a group container's edge and its members.
    double containerInset(const std::vector<SourceItem>& members, double iconSide);
    std::vector<std::unordered_map<BadgeCorner, CodableBadge>> badgesByCorner();

    // The kind of member container an item is, and the members it draws; none and empty for an
    // item that is not member-laid.
    static std::optional<GapContext> gapContext(const SourceItem& item);
    static std::vector<SourceItem> drawnMembers(const RenderCoordinator& coordinator,
                                                const SourceItem& item);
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
    struct CandidateGaps {
        ChromeConfig chrome;
        bool tightenSpacing = false;
        double gapMinimum = 0;
        std::optional<ExtentFunction> icon;
        std::vector<std::unordered_map<BadgeCorner, CodableBadge>> badges;
        BadgeLookPolicy lookPolicy;
        BadgeDraw::BadgeSize badgeSize = BadgeDraw::BadgeSize::medium;
        BadgeColorPolicy colorPolicy;
    };
    struct MeasuredSide {
        bool labelsDropped = false;
        double side = 0;
        std::optional<platform::Size> size;
    };
    // An item lowered once per label mode at its resting icon side with every badge corner.
    struct BaseLowering {
        bool known[2] = {false, false};
        std::optional<Lowered> lowered[2];
    };

    // One declaration per item sampled at the scalars; none when an item has none.
    std::optional<std::vector<ExtentDeclaration>> declarations(bool labelsDropped,
                                                               bool tightenSpacing,
                                                               const ChromeConfig& chrome,
                                                               const std::vector<double>& scalars);
    double iconSideAt(double scalar) const;
    bool hoverFlag(std::size_t index) const;
    bool isProtected(const SourceItem& item) const;
    // An item folded into the fold host other than the host itself: drawn inside the host, it
    // takes no room and no gap on the bar.
    bool isFoldedAway(std::size_t index) const;
    bool isContainerView(std::size_t index) const;
    void applyContainerSizing(std::size_t index, const BarSizing& sizing);
    const std::optional<Lowered>& baseLowering(std::size_t index, bool labelsDropped);
    // The item's view lowered at an icon side with the corners that keep their badges.
    std::optional<Lowered> loweredForView(std::size_t index, bool labelsDropped, double iconSide,
                                          const BadgeCornerSurvival& corners);
    std::optional<GapContext> itemContext(std::size_t index) const;
    // Each item's side of a pair and the kind of each pair, worked out once per solver.
    void preparePairKinds() const;
    platform::Size measuredExtent(const FlexBox& box, const ItemIdentity& identity);

    RenderCoordinator& coordinator_;
    // The item list the solver was made over: a new pass installs a new one.
    const SourceItem* sourceItemsSeen_ = nullptr;
    ChromeConfig chrome_;
    HoverEffect hoverEffect_;
    std::set<std::string> protected_;
    std::set<std::size_t> foldedAway_;
    std::optional<std::size_t> foldHost_;
    CandidateGaps gaps_;
    std::vector<std::vector<MeasuredSide>> measured_;
    std::vector<BaseLowering> lowered_;
    mutable std::optional<std::vector<PairGapKind>> pairKinds_;
    mutable std::optional<std::vector<std::optional<GapContext>>> contexts_;
};

} // namespace vorlane

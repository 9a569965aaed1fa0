// Solving the bar's item sizes under pressure and pushing them into the views.
#include "Vorlane/Render/ItemSizeSolver.h"

#include "Engine/Extensions/Identity.h"
#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Engine/Layout/SizeSolving.h"
#include "Hosting/Interaction/CompactionExtension.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/PressureSchedule.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "Sources/Windows/MinimizedFold.h"
#include "Strategies/Members/MemberAxisArrangement.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/GroupMemberPlanner.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace vorlane {

namespace {

// Gaps are built as icon side times this fraction times a modifier, so they shrink along with the
// icons. The measuring, the pair gaps and the fallback must use the same product, or the lengths
// solved for and the gaps drawn would drift apart.
constexpr double padFraction = ChromeConfig::defaultGapProportion;
// Far below a point, far above the rounding noise of sums of a few dozen lengths.
constexpr double roomTolerance = 1e-6;

// Joins a suffix such as ".compaction" to the host namespace to form the owner under which a
// setting is looked up. The result owns its characters, so it does not depend on the view passed
// in.
std::string owner(std::string_view suffix) {
    return std::string(Identity::hostNamespace) + std::string(suffix);
}

// What one item hands the size solve.
class SizingNode final : public SizeDeclaring {
public:
    // Without a declaration the item could not be measured; declarations() gives up on the whole
    // candidate before such a node reaches the gate.
    explicit SizingNode(std::optional<ExtentDeclaration> declaration)
        : declaration_(std::move(declaration)) {}
    std::optional<ExtentDeclaration> extentDeclaration() const override { return declaration_; }

private:
    std::optional<ExtentDeclaration> declaration_;
};

double mainOf(platform::Size size, Axis axis) {
    return axis == Axis::row ? size.width : size.height;
}

double crossOf(platform::Size size, Axis axis) {
    return axis == Axis::row ? size.height : size.width;
}

// The inverse of mainOf and crossOf: main 30 and cross 50 become {30, 50} on a row and {50, 30} on
// the other axis.
platform::Size oriented(double main, double cross, Axis axis) {
    return axis == Axis::row ? platform::Size{main, cross} : platform::Size{cross, main};
}

// Sums the drawn sizes with the gap of each pair, since walls and badge clearance can make the
// pairs differ. An index without an entry falls back to the shared gap; the test for a negative
// index keeps the cast value from being used as one.
double totalWithGaps(const BarSizing& sizing, Axis axis) {
    return SizeSolve::totalMain(sizing.drawnSizes, axis, [&sizing](std::int64_t i) {
        const auto index = static_cast<std::size_t>(i);
        return i >= 0 && index < sizing.pairGaps.size() ? sizing.pairGaps[index] : sizing.gap;
    });
}

double stackOverlapFraction(const RenderCoordinator& coordinator) {
    return GroupingSettingsExtension::resolvedStackOverlapFraction(
        ItemLookSettings::stored(coordinator, owner(".grouping.settings"),
                                 std::string(GroupingSettingsExtension::stackOverlapSettingsKey)));
}

// Space groups and compaction folds share one fixed cell gap; only the overlap of app stacks comes
// from a stored setting.
GapContextDefaults memberGapDefaults(const RenderCoordinator& coordinator) {
    GapContextDefaults defaults;
    defaults.spaceGroupCellGap = ItemSizeSolver::memberCellGap;
    defaults.compactionFoldCellGap = ItemSizeSolver::memberCellGap;
    defaults.appStackOverlapFraction = stackOverlapFraction(coordinator);
    return defaults;
}

// An image and no label with text: the item is drawn as a bare icon.
bool drawsBareIcon(const ResolvedBox& box) {
    // One label with text settles the answer at once, even after an image was found. An empty
    // label does not count as text, and a box with neither image nor text is not a bare icon.
    bool hasImage = false;
    for (const auto& leaf : flattenedLeaves(box.box)) {
        if (leaf.is<Leaf::Image>()) {
            hasImage = true;
        }
        if (const auto* label = leaf.as<Leaf::Label>(); label && !label->text.empty()) {
            return false;
        }
    }
    return hasImage;
}

} // namespace

// Chrome, hover effect and protected sections are read once here, so all later measurements in
// this solver rest on the same settings.
ItemSizeSolver::ItemSizeSolver(RenderCoordinator& coordinator)
    : coordinator_(coordinator), chrome_(coordinator.currentChrome()),
      hoverEffect_(ItemLookSettings::hoverEffect(coordinator)),
      protected_(protectedSections(coordinator)) {
    const auto& state = coordinator.state();
    const auto& folded = state.foldedGridIndices;
    // The first folded index is the fold host and the rest are drawn inside it: {2, 3, 5} makes 2
    // the host and folds 3 and 5 away. A negative first index means no host, and then the whole
    // list is ignored; negative entries further on are skipped one by one.
    if (!folded.empty() && folded.front() >= 0) {
        foldHost_ = static_cast<std::size_t>(folded.front());
        for (std::size_t k = 1; k < folded.size(); ++k) {
            if (folded[k] >= 0) {
                foldedAway_.insert(static_cast<std::size_t>(folded[k]));
            }
        }
    }
    // The caches are indexed by position, one slot per view for measurements and one per source
    // item for lowerings. The address of the item list is kept so that solves() can tell when the
    // list was replaced.
    measured_.resize(state.itemViews.size());
    lowered_.resize(state.itemViewSourceItems.size());
    sourceItemsSeen_ = state.itemViewSourceItems.data();
}

// Tells whether the cached positions still belong to this coordinator's items: same coordinator,
// same list storage, same counts. Contents are not compared, so a solver is meant for items that
// stay as they are while it is in use.
bool ItemSizeSolver::solves(const RenderCoordinator& coordinator) const {
    const auto& state = coordinator.state();
    return &coordinator == &coordinator_ && state.itemViewSourceItems.data() == sourceItemsSeen_ &&
           state.itemViewSourceItems.size() == lowered_.size() &&
           state.itemViews.size() == measured_.size();
}

std::optional<GapContext> ItemSizeSolver::itemContext(std::size_t index) const {
    const auto& items = coordinator_.state().itemViewSourceItems;
    // The contexts of all items are worked out together on the first request and then reused. An
    // empty answer stands both for an item that is no group and for an index past the end.
    if (!contexts_) {
        contexts_.emplace();
        contexts_->reserve(items.size());
        for (const auto& item : items) {
            contexts_->push_back(gapContext(item));
        }
    }
    return index < contexts_->size() ? (*contexts_)[index] : std::nullopt;
}

const std::optional<ItemSizeSolver::Lowered>& ItemSizeSolver::baseLowering(std::size_t index,
                                                                           bool labelsDropped) {
    // The index must lie below the source item count, as it is not checked here. The returned
    // reference points into the cache and stays good because the cache keeps the size the
    // constructor gave it.
    BaseLowering& entry = lowered_[index];
    const int mode = labelsDropped ? 1 : 0;
    // Slot 0 holds the lowering with labels, slot 1 the one asked for without. The flag is kept
    // apart from the result so that a failed lowering is remembered too and not tried again for
    // each sample.
    if (!entry.known[mode]) {
        entry.lowered[mode] =
            lowerForSizing(coordinator_, coordinator_.state().itemViewSourceItems[index],
                           labelsDropped, std::nullopt, BadgeCornerSurvival::all());
        entry.known[mode] = true;
    }
    return entry.lowered[mode];
}

// MARK: Settings and switches

bool ItemSizeSolver::isCompactionStepEnabled(std::string_view strategyID,
                                             const std::vector<CompactionPipelineEntry>& pipeline) {
    // The first entry with the strategy's ID decides; a step the pipeline does not list counts as
    // switched off.
    for (const auto& entry : pipeline) {
        if (entry.strategyID == strategyID) {
            return entry.enabled;
        }
    }
    return false;
}

const std::vector<CompactionPipelineEntry>& ItemSizeSolver::defaultCompactionPipeline() {
    // Used when there is no host or the host has no pipeline. The solver only looks up whether a
    // step is enabled, so the order of these entries does not change its result.
    static const std::vector<CompactionPipelineEntry> pipeline{
        {std::string(OverlapCompactionStrategy::strategyID), true},
        {std::string(ShrinkIconsCompactionStrategy::strategyID), true},
        {std::string(RemoveLabelsCompactionStrategy::strategyID), true},
        {std::string(HardItemCapCompactionStrategy::strategyID), false},
    };
    return pipeline;
}

std::vector<CompactionPipelineEntry>
ItemSizeSolver::compactionPipeline(const RenderCoordinator& coordinator) {
    if (const auto host = coordinator.host()) {
        // A pipeline that is present but empty still replaces the default one, which turns off the
        // steps the solver asks about.
        if (auto pipeline = host->compactionPipeline()) {
            return std::move(*pipeline);
        }
    }
    return defaultCompactionPipeline();
}

std::set<std::string> ItemSizeSolver::protectedSections(const RenderCoordinator& coordinator) {
    if (!coordinator.host()) {
        return {};
    }
    // Nothing stored and text that cannot be decoded both end in an empty set rather than an
    // error.
    const auto stored =
        ItemLookSettings::stored(coordinator, ItemLookSettings::flexLayoutOwner(),
                                 std::string(SectionOrderStorage::protectedSectionsKey));
    if (!stored) {
        return {};
    }
    const auto decoded = SectionOrderStorage::decode(*stored);
    return decoded ? std::set<std::string>(decoded->begin(), decoded->end())
                   : std::set<std::string>{};
}

double ItemSizeSolver::gapMinimum(const RenderCoordinator& coordinator) {
    if (!coordinator.host()) {
        return CompactionExtension::gapMinimum(std::nullopt);
    }
    return CompactionExtension::gapMinimum(ItemLookSettings::stored(
        coordinator, owner(".compaction"), std::string(CompactionExtension::gapMinimumConfigKey)));
}

BadgeCornerSurvival ItemSizeSolver::overlapSurvivingCorners(const RenderCoordinator& coordinator) {
    // Host, registry and strategy may each be absent. In that case all corners survive, so an
    // overlap costs no badge.
    if (const auto host = coordinator.host()) {
        if (const auto registry = host->compactionRegistry()) {
            if (const auto strategy =
                    registry->strategy(std::string(OverlapCompactionStrategy::strategyID))) {
                return strategy->survivingBadgeCorners();
            }
        }
    }
    return BadgeCornerSurvival::all();
}

// MARK: Items

std::optional<GapContext> ItemSizeSolver::gapContext(const SourceItem& item) {
    const auto flavour = GroupMemberPlanner::memberLayoutFlavour(item);
    return flavour ? std::optional<GapContext>(GroupMemberPlanner::gapContext(*flavour))
                   : std::nullopt;
}

std::vector<SourceItem> ItemSizeSolver::drawnMembers(const RenderCoordinator& coordinator,
                                                     const SourceItem& item) {
    return GroupMemberPlanner::drawnMembers(coordinator, item);
}

std::optional<ItemSizeSolver::Lowered>
ItemSizeSolver::lowerForSizing(RenderCoordinator& coordinator, const SourceItem& item,
                               bool labelsDropped, std::optional<double> iconSide,
                               const BadgeCornerSurvival& corners) {
    // The box without labels is tried first, and if it cannot be built the labelled one takes its
    // place. The flag in the result says which one it was, so callers must read it instead of
    // assuming that the labels are gone; applyBarSizing records it as the item's degradation.
    if (labelsDropped) {
        if (auto box = ItemViewBuilder::lowerItem(coordinator, item, true, iconSide, corners)) {
            return Lowered{std::move(*box), true};
        }
    }
    if (auto box = ItemViewBuilder::lowerItem(coordinator, item, false, iconSide, corners)) {
        return Lowered{std::move(*box), false};
    }
    return std::nullopt;
}

bool ItemSizeSolver::isProtected(const SourceItem& item) const {
    return SectionPressurePolicy::isProtected(item.placement.section, protected_);
}

bool ItemSizeSolver::isFoldedAway(std::size_t index) const {
    return foldedAway_.contains(index);
}

bool ItemSizeSolver::isContainerView(std::size_t index) const {
    // One footprint of the three is enough. The answer depends on the view's current state, and
    // applyContainerSizing changes that state by granting a box, so it can differ between passes
    // for the same item.
    const auto& views = coordinator_.state().itemViews;
    if (index >= views.size()) {
        return false;
    }
    const BoxItemView& view = *views[index];
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

platform::Size ItemSizeSolver::measuredExtent(const FlexBox& box, const ItemIdentity& identity) {
    return coordinator_.boxExtent(box, identity, chrome_.itemSize);
}

// Gives the item's size at one icon side, or nothing when the index is out of range or the item
// cannot be lowered. The pad matters only to groups with drawn members, where it feeds the gap
// between them.
std::optional<platform::Size> ItemSizeSolver::measureItem(std::size_t index, bool labelsDropped,
                                                          double iconSide, double pad) {
    auto& state = coordinator_.state();
    if (index >= state.itemViewSourceItems.size() || index >= state.itemViews.size()) {
        return std::nullopt;
    }
    const SourceItem& item = state.itemViewSourceItems[index];
    const BoxItemView& view = *state.itemViews[index];
    // The fold host shows the folded items, whatever it is itself: its fold's footprint is its
    // size, also when its own item is a group with members.
    if (view.foldHostFootprint) {
        return *view.foldHostFootprint;
    }
    // Every sample at one side measures the same box: keep it for the pass (groups, which
    // depend on the pad too, are never kept).
    auto& known = measured_[index];
    // Comparing the sides exactly is enough: the same sampled scalar yields the same side, and a
    // missed match merely costs another measurement. A remembered failure is returned here as
    // well.
    for (const auto& entry : known) {
        if (entry.labelsDropped == labelsDropped && entry.side == iconSide) {
            return entry.size;
        }
    }
    // A group without drawn members drops through and is measured by its own box like a plain
    // item.
    if (const auto context = itemContext(index)) {
        const auto members = drawnMembers(coordinator_, item);
        if (!members.empty()) {
            const double inset = containerInset(members, iconSide);
            const double inner = std::max(iconSide - 2 * inset, smallestMemberSide);
            const auto sizes = measureMembers(members, labelsDropped, inner);
            const double gap =
                GapResolution::gap(*context, pad, iconSide, inner, memberGapDefaults(coordinator_));
            const MemberLayout line =
                MemberAxisArrangement::singleLine(sizes, coordinator_.edge(), gap, 1);
            return platform::Size{line.totalSize.width + 2 * inset,
                                  line.totalSize.height + 2 * inset};
        }
    }
    std::optional<platform::Size> size;
    if (const auto& lowered = baseLowering(index, labelsDropped)) {
        // A shrunk box is never the one an extent tracker holds: it is measured afresh.
        if (chrome_.itemSize > iconSide) {
            size = measuredExtent(ItemViewBuilder::withIconSide(lowered->box.box, iconSide),
                                  ItemIdentity{});
        } else if (!isContainerView(index) && view.resolvedBox() &&
                   view.resolvedBox()->box == lowered->box.box) {
            // The view shows this very box: its extent tracker keeps the measurement for the
            // passes to come.
            size = coordinator_.viewExtent(view, chrome_.itemSize);
        } else {
            // Reached when the view shows something else, for example as a container or before it
            // has a box; the lowered box is then measured under the item's own identity.
            size = measuredExtent(lowered->box.box, item.identity);
        }
    }
    known.push_back(MeasuredSide{labelsDropped, iconSide, size});
    return size;
}

std::vector<platform::Size> ItemSizeSolver::measureMembers(const std::vector<SourceItem>& members,
                                                           bool labelsDropped, double side) {
    std::vector<platform::Size> sizes;
    sizes.reserve(members.size());
    for (const auto& member : members) {
        if (const auto lowered = lowerForSizing(coordinator_, member, labelsDropped, side,
                                                BadgeCornerSurvival::all())) {
            sizes.push_back(measuredExtent(lowered->box.box, member.identity));
        } else {
            // A member that cannot be lowered counts as a square of the member side. Skipping it
            // would shift the later sizes onto the wrong members, since sizes and members are
            // matched by position.
            sizes.push_back({side, side});
        }
    }
    return sizes;
}

bool ItemSizeSolver::reservesHoverRoom(const SourceItem& item, bool labelSuppressed,
                                       std::optional<double> iconSide) {
    return GroupMemberPlanner::reservesHoverRoom(coordinator_, item, labelSuppressed, iconSide);
}

// Answers one flag per source item, in item order, because hoverFlag reads the list by position. A
// flag is set for a bare icon under the standard hover effect.
std::vector<bool> ItemSizeSolver::hoverReserveFlags(bool labelsDropped) {
    const auto& items = coordinator_.state().itemViewSourceItems;
    std::vector<bool> flags;
    flags.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (hoverEffect_ != HoverEffect::standard || isFoldedAway(i)) {
            flags.push_back(false);
            continue;
        }
        // Protected items keep their labels while others lose theirs, so they are judged by their
        // labelled box.
        const bool suppressed = labelsDropped && !isProtected(items[i]);
        const auto& lowered = baseLowering(i, suppressed);
        flags.push_back(lowered && drawsBareIcon(lowered->box));
    }
    return flags;
}

double ItemSizeSolver::containerInset(const std::vector<SourceItem>& members, double iconSide) {
    return GroupMemberPlanner::containerInset(coordinator_, members, iconSide);
}

std::vector<std::unordered_map<BadgeCorner, CodableBadge>> ItemSizeSolver::badgesByCorner() {
    const auto& state = coordinator_.state();
    std::vector<std::unordered_map<BadgeCorner, CodableBadge>> maps;
    maps.reserve(state.itemViewSourceItems.size());
    for (std::size_t i = 0; i < state.itemViewSourceItems.size(); ++i) {
        // Containers and folded-away items get an empty map instead of being left out, which keeps
        // the list aligned with the items.
        std::unordered_map<BadgeCorner, CodableBadge> corners;
        if (i < state.itemViews.size() && !isContainerView(i) && !isFoldedAway(i)) {
            if (const auto& lowered = baseLowering(i, false)) {
                for (const auto& badge : lowered->box.decoration.badges) {
                    // If two badges claim the same corner, the later one wins.
                    corners.insert_or_assign(badge.corner(), badge);
                }
            }
        }
        maps.push_back(std::move(corners));
    }
    return maps;
}

// MARK: Gaps

double ItemSizeSolver::iconSideAt(double scalar) const {
    // Before a candidate has set up the icon table there is nothing to look up, and the resting
    // size is used.
    return gaps_.icon ? gaps_.icon->side(scalar, true) : chrome_.itemSize;
}

bool ItemSizeSolver::hoverFlag(std::size_t index) const {
    // The flags live in the coordinator's state, not in this solver; sizingCandidate refreshes
    // them before the solve asks for gaps. A missing entry reads as no reserve.
    const auto& flags = coordinator_.state().hoverReserveCache;
    return index < flags.size() && flags[index];
}

std::optional<PairSide> ItemSizeSolver::pairSide(std::size_t index) const {
    const auto& state = coordinator_.state();
    if (index >= state.itemViewSourceItems.size()) {
        return std::nullopt;
    }
    const SourceItem& item = state.itemViewSourceItems[index];
    // The fold host counts as a container even when its own item is a plain one, because it shows
    // the folded items.
    const bool container = itemContext(index) ? true : (foldHost_ && *foldHost_ == index);
    return PairSide{item.placement.section, container, isProtected(item)};
}

void ItemSizeSolver::preparePairKinds() const {
    // The kind of a pair depends on its two items and not on the scalar, so it is worked out once
    // although the solve asks for gaps at many scalars.
    if (pairKinds_) {
        return;
    }
    const std::size_t count = coordinator_.state().itemViewSourceItems.size();
    std::vector<std::optional<PairSide>> sides;
    sides.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        sides.push_back(pairSide(i));
    }
    std::vector<PairGapKind> kinds;
    kinds.reserve(count);
    // Comparing i + 1 with the count, instead of i with the count less one, keeps an empty bar
    // from wrapping around to a huge unsigned limit.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        kinds.push_back(SectionPressurePolicy::kind(*sides[i], *sides[i + 1]));
    }
    pairKinds_ = std::move(kinds);
}

PairGapKind ItemSizeSolver::pairGapKind(std::size_t index) const {
    preparePairKinds();
    // The last item and anything past it have no neighbour: a wall.
    return index < pairKinds_->size() ? (*pairKinds_)[index] : PairGapKind::wall;
}

// Gives the gap between this item and the next at one scalar. The solve calls it while searching
// and sizingCandidate calls it again at the settled scalar, so both see the same gaps. It reads
// the state in gaps_, which must be set up first.
double ItemSizeSolver::pairGap(std::size_t index, double scalar) const {
    // Folded-away items take up no length, and a pair that includes one gets no gap either.
    if (isFoldedAway(index) || isFoldedAway(index + 1)) {
        return 0;
    }
    const ChromeConfig& chrome = gaps_.chrome;
    const double side = iconSideAt(scalar);
    const double pad = side * padFraction;
    double gap = chrome.gapModifier * pad;
    const PairGapKind kind = pairGapKind(index);
    if (kind != PairGapKind::wall) {
        // Only travelling pairs tighten under pressure; the other kinds keep the configured gap at
        // the current icon side.
        if (kind == PairGapKind::travelling && gaps_.tightenSpacing) {
            gap = pad *
                  GapLever::modifier(scalar, chrome.gapModifier, gaps_.gapMinimum, leverBoundary);
        }
        // A negative gap is a wanted overlap and is returned before the badge clearance, which is
        // never below zero and would otherwise push the items apart again.
        if (gap < 0) {
            return gap;
        }
    } else {
        // At a wall the hover room the neighbours already keep free is credited against the
        // minimum. With a pad of 8, a wall minimum of 1 and a lift of 3, two flagged neighbours
        // leave 8 - 6 = 2, so a configured gap of 0.8 rises to 2. Neither value may fall below
        // zero, so items do not overlap across a wall.
        const bool standard = hoverEffect_ == HoverEffect::standard;
        const double lift = standard ? hoverReserveFraction * side : 0.0;
        const int count = (hoverFlag(index) ? 1 : 0) + (hoverFlag(index + 1) ? 1 : 0);
        const double wall = pad * chrome.wallMinimum - lift * count;
        gap = std::max(std::max(gap, 0.0), std::max(wall, 0.0));
    }
    // No badge maps, or no neighbour in them, means there is no clearance to add.
    if (index + 1 >= gaps_.badges.size()) {
        return std::max(gap, 0.0);
    }
    const bool standard = hoverEffect_ == HoverEffect::standard;
    // A flagged icon is taken as inset by the reserve at both ends. With a side of 40 and a
    // reserve of 3 its extent is 34, and badge widths are worked out for that extent.
    const double leadingInset = standard && hoverFlag(index) ? hoverReserveFraction * side : 0.0;
    const double trailingInset =
        standard && hoverFlag(index + 1) ? hoverReserveFraction * side : 0.0;
    const double leadingExtent = side - 2 * leadingInset;
    const double trailingExtent = side - 2 * trailingInset;
    const auto width = [&](const std::unordered_map<BadgeCorner, CodableBadge>& badges,
                           BadgeCorner corner, double extent) -> std::optional<double> {
        const auto found = badges.find(corner);
        if (found == badges.end()) {
            return std::nullopt;
        }
        return BadgeDraw::render(found->second, extent, gaps_.lookPolicy, gaps_.badgeSize,
                                 gaps_.colorPolicy)
            .size.width;
    };
    using End = BadgeCorner::AxisEnd;
    double clearance = 0;
    // Badges can collide only where the two items face each other: the end side of this one
    // against the start side of the next, at both cross positions. The insets are already empty
    // space between the icons and are taken off: a floor of 10 with insets of 3 and 3 asks for 4
    // more. The wider demand of the two wins.
    for (const End cross : {End::start, End::end}) {
        const double floor =
            BarGeometry::badgeFacingGapFloor(
                width(gaps_.badges[index], BadgeCorner{End::end, cross}, leadingExtent),
                width(gaps_.badges[index + 1], BadgeCorner{End::start, cross}, trailingExtent),
                leadingExtent, trailingExtent, badgeOverhangFraction, badgeCornerRadiusFraction) -
            leadingInset - trailingInset;
        clearance = std::max(clearance, floor);
    }
    return std::max(gap, clearance);
}

// MARK: Solving

std::optional<std::vector<ExtentDeclaration>>
ItemSizeSolver::declarations(bool labelsDropped, bool tightenSpacing, const ChromeConfig& chrome,
                             const std::vector<double>& scalars) {
    // Describes each view's size to the solve: a constant for items that pressure must not change,
    // a table over the scalars for the rest. The first item that cannot be measured ends the loop
    // and fails the whole set, because a bar solved without one item's length would come out too
    // short.
    const auto& state = coordinator_.state();
    std::vector<SizingNode> nodes;
    nodes.reserve(state.itemViews.size());
    bool declared = true;
    for (std::size_t i = 0; i < state.itemViews.size() && declared; ++i) {
        if (isFoldedAway(i)) {
            // The folded item still gets a node, so that positions in the solve match positions in
            // the views.
            nodes.emplace_back(ExtentDeclaration::constant({0, 0}));
            continue;
        }
        const bool known = i < state.itemViewSourceItems.size();
        if (known && isProtected(state.itemViewSourceItems[i])) {
            // Protected items are measured at the resting side in whole points (47.6 becomes 47),
            // with labels and the untightened gap. As a constant they leave the pressure to the
            // others.
            const double r = std::floor(chrome.itemSize);
            const auto size = measureItem(i, false, r, r * padFraction * chrome.gapModifier);
            declared = size.has_value();
            nodes.emplace_back(size ? std::optional(ExtentDeclaration::constant(*size))
                                    : std::nullopt);
            continue;
        }
        std::vector<ExtentFunction::Breakpoint> rows;
        rows.reserve(scalars.size());
        for (const double s : scalars) {
            // The modifier is the one pairGap uses for travelling pairs, so the gaps inside a
            // group can tighten in step with those around it.
            const double side = iconSideAt(s);
            const double modifier =
                tightenSpacing
                    ? GapLever::modifier(s, chrome.gapModifier, gaps_.gapMinimum, leverBoundary)
                    : chrome.gapModifier;
            const auto size = measureItem(i, labelsDropped, side, side * padFraction * modifier);
            if (!size) {
                break;
            }
            rows.emplace_back(s, *size);
        }
        // A table cut short by a failed measurement has fewer rows than scalars; this is how the
        // failure is noticed.
        declared = rows.size() == scalars.size();
        nodes.emplace_back(declared ? std::optional(ExtentDeclaration::function(
                                          ExtentFunction::table(std::move(rows))))
                                    : std::nullopt);
    }
    // The gate takes pointers to the nodes, so they are gathered only once the node list is
    // complete, and the list must outlive the call to the gate.
    std::vector<const SizeDeclaring*> elements;
    elements.reserve(nodes.size());
    for (const auto& node : nodes) {
        elements.push_back(&node);
    }
    if (!declared) {
        return std::nullopt;
    }
    return SizeDeclarationGate::declare(elements);
}

std::optional<BarSizing> ItemSizeSolver::sizingCandidate(bool labelsDropped, bool shrinkIcons,
                                                         bool tightenSpacing,
                                                         const ChromeConfig& chrome,
                                                         double available) {
    // Solves the bar for one choice of labels, or answers nothing when an item cannot be measured.
    // The result may still be longer than the room available; solveBarSizing checks that.
    auto& state = coordinator_.state();
    const std::vector<double> scalars = PressureSchedule::sampledScalars(sampleSteps);
    // When icons must keep their size the lever gets a floor of 1.0 in place of the shrunk one.
    const double floor = shrinkIcons ? shrunkIconFloor : 1.0;
    std::vector<ExtentFunction::Breakpoint> icon;
    icon.reserve(scalars.size());
    for (const double s : scalars) {
        const double side = chrome.itemSize * IconScaleLever::scale(s, floor, leverBoundary);
        icon.emplace_back(s, platform::Size{side, side});
    }
    // These fields must be filled before the declarations are made: iconSideAt, pairGap and the
    // group gaps read them, and values left from an earlier candidate would mix two settings.
    gaps_.chrome = chrome;
    gaps_.tightenSpacing = tightenSpacing;
    gaps_.gapMinimum = gapMinimum(coordinator_);
    gaps_.icon = ExtentFunction(std::move(icon));

    // From the boundary up every icon keeps its resting side, and the solve tries the scalars
    // from the top down: a bar that settles there is answered from the samples at or above the
    // boundary alone, and only a bar that does not gets measured at the shrunk sides. The
    // answer is the same, since an item never grows as its icons shrink.
    std::vector<std::vector<double>> phases;
    if (shrinkIcons) {
        std::vector<double> upper;
        std::copy_if(scalars.begin(), scalars.end(), std::back_inserter(upper),
                     [](double s) { return s >= leverBoundary; });
        phases.push_back(std::move(upper));
    }
    // The full set of samples comes last in either case, so there is one phase without shrinking
    // and two with it.
    phases.push_back(scalars);

    const Axis axis = coordinator_.barAxis();
    std::optional<SizeSolveResult> solved;
    for (std::size_t phase = 0; phase < phases.size() && !solved; ++phase) {
        const auto declared = declarations(labelsDropped, tightenSpacing, chrome, phases[phase]);
        if (!declared) {
            return std::nullopt;
        }
        // Flags and badges do not depend on which scalars are sampled, so one refresh per
        // candidate is enough. It must happen before the solve, whose gap callback reads them; the
        // flags have to be redone for each candidate because dropping labels can turn an item into
        // a bare icon.
        if (phase == 0) {
            state.hoverReserveCache = hoverReserveFlags(labelsDropped);
            gaps_.badges = badgesByCorner();
            gaps_.lookPolicy = ItemLookSettings::badgeLookPolicy(coordinator_);
            gaps_.badgeSize = ItemLookSettings::badgeSize(coordinator_);
            gaps_.colorPolicy = ItemLookSettings::badgeColorPolicy(coordinator_);
        }
        SizeSolveResult result = SizeSolve::solve(
            *declared, axis,
            [this](std::int64_t i, double s) { return pairGap(static_cast<std::size_t>(i), s); },
            available);
        // An early phase counts only if it settled at or above the boundary; the last one is taken
        // whatever its scalar. That is why a result is certain to exist after the loop.
        if (phase + 1 == phases.size() || result.scalar >= leverBoundary) {
            solved = std::move(result);
        }
    }
    const double scalar = solved->scalar;
    BarSizing sizing;
    sizing.scalar = scalar;
    sizing.iconSide = iconSideAt(scalar);
    const double modifier = tightenSpacing ? GapLever::modifier(scalar, chrome.gapModifier,
                                                                gaps_.gapMinimum, leverBoundary)
                                           : chrome.gapModifier;
    // The shared gap leaves out walls, hover room and badges. The pair gaps below carry those, and
    // this value serves as the pad for groups and as the fallback for a missing pair.
    sizing.gap = sizing.iconSide * padFraction * modifier;
    sizing.restingIconSide = std::floor(chrome.itemSize);
    sizing.labelsDropped = labelsDropped;
    sizing.drawnSizes = std::move(solved->sizes);
    // Gives one gap fewer than there are sizes: entry i lies between items i and i + 1, and five
    // items have four gaps.
    for (std::size_t i = 0; i + 1 < sizing.drawnSizes.size(); ++i) {
        sizing.pairGaps.push_back(pairGap(i, scalar));
    }
    return sizing;
}

// The last resort when no candidate could be measured: the views' present extents at resting size
// with equal gaps. It does not look at the available room, so the bar may come out too long.
BarSizing ItemSizeSolver::fallbackBarSizing(const ChromeConfig& chrome) {
    const double resting = std::floor(chrome.itemSize);
    BarSizing sizing;
    sizing.scalar = 1;
    sizing.iconSide = resting;
    sizing.restingIconSide = resting;
    sizing.gap = resting * padFraction * chrome.gapModifier;
    sizing.labelsDropped = false;
    for (const auto& view : coordinator_.state().itemViews) {
        sizing.drawnSizes.push_back(coordinator_.viewExtent(*view, chrome.itemSize));
    }
    if (sizing.drawnSizes.size() > 1) {
        sizing.pairGaps.assign(sizing.drawnSizes.size() - 1, sizing.gap);
    }
    return sizing;
}

// Tries the labelled bar first and takes the first candidate that fits, so labels go only when
// tightening and shrinking are not enough.
BarSizing ItemSizeSolver::solveBarSizing(double available) {
    platform::assertMainThread("RenderCoordinator.solveBarSizing");
    const ChromeConfig chrome = chrome_;
    const auto pipeline = compactionPipeline(coordinator_);
    const bool shrinkIcons =
        isCompactionStepEnabled(ShrinkIconsCompactionStrategy::strategyID, pipeline);
    const bool tightenSpacing =
        isCompactionStepEnabled(OverlapCompactionStrategy::strategyID, pipeline);
    const bool removeLabels =
        isCompactionStepEnabled(RemoveLabelsCompactionStrategy::strategyID, pipeline);
    std::vector<bool> modes{false};
    // Without labels in the chrome a second attempt would drop nothing, so it is left out.
    if (chrome.showsItemLabels && removeLabels) {
        modes.push_back(true);
    }
    const Axis axis = coordinator_.barAxis();
    std::optional<BarSizing> last;
    for (const bool labelsDropped : modes) {
        auto candidate =
            sizingCandidate(labelsDropped, shrinkIcons, tightenSpacing, chrome, available);
        if (!candidate) {
            continue;
        }
        if (totalWithGaps(*candidate, axis) <= available) {
            return std::move(*candidate);
        }
        // A candidate that overflows is kept in case nothing fits. With 600 available, 720 with
        // labels and 640 without, the 640 one is returned. If the second cannot be measured, the
        // first stays.
        last = std::move(candidate);
    }
    return last ? std::move(*last) : fallbackBarSizing(chrome);
}

// MARK: Applying

void ItemSizeSolver::applyBarSizing(const BarSizing& sizing) {
    platform::assertMainThread("RenderCoordinator.applyBarSizing");
    auto& state = coordinator_.state();
    state.settledIconSideCache = sizing.iconSide;
    const BadgeCornerSurvival overlapCorners = overlapSurvivingCorners(coordinator_);
    for (std::size_t i = 0; i < state.itemViews.size(); ++i) {
        BoxItemView& view = *state.itemViews[i];
        // Folded-away views receive the scalar too, which is why this comes before the checks that
        // skip them.
        view.sizingScalar = sizing.scalar;
        // Items folded away are drawn inside the fold host by the member views.
        if (i >= state.itemViewSourceItems.size() || isFoldedAway(i)) {
            continue;
        }
        const SourceItem& item = state.itemViewSourceItems[i];
        const bool itemProtected = isProtected(item);
        // Protected items are drawn at the same whole-point resting side at which declarations()
        // measured them; another side here would not match the room they were given.
        const double side = itemProtected ? sizing.restingIconSide : sizing.iconSide;
        const bool suppressed = sizing.labelsDropped && !itemProtected;
        if (isContainerView(i)) {
            // The fold host keeps the fold's plan: a grant of its own members would win over it.
            if (!(foldHost_ && *foldHost_ == i)) {
                applyContainerSizing(i, sizing);
            }
            continue;
        }
        // The gap before an item decides whether it overlaps, so the first item never does, and an
        // item whose only negative gap lies after it keeps all its badge corners.
        const bool overlaps = i > 0 && i - 1 < sizing.pairGaps.size() && sizing.pairGaps[i - 1] < 0;
        const BadgeCornerSurvival& corners = overlaps ? overlapCorners : BadgeCornerSurvival::all();
        const auto lowered = loweredForView(i, suppressed, side, corners);
        // If nothing could be lowered, the view keeps the box it had and its degradation entry is
        // not touched.
        if (!lowered) {
            continue;
        }
        // A view already showing this box is left alone: rebuilding its leaves changes nothing.
        if (!view.resolvedBox() || !(*view.resolvedBox() == lowered->box)) {
            view.applyResolvedBox(lowered->box);
        }
        // Records whether the labels really went, not whether that was asked for; the two differ
        // when lowerForSizing fell back to the labelled box.
        state.itemDegradations[static_cast<std::int64_t>(i)] =
            ItemDegradation{lowered->labelSuppressed, side};
    }
    state.barOverlapActive =
        std::any_of(sizing.pairGaps.begin(), sizing.pairGaps.end(), [](double g) { return g < 0; });
}

std::optional<ItemSizeSolver::Lowered>
ItemSizeSolver::loweredForView(std::size_t index, bool labelsDropped, double iconSide,
                               const BadgeCornerSurvival& corners) {
    // The resting lowering with every corner serves as long as no badge could be lost to the
    // corners; only the image sides differ.
    const auto& base = baseLowering(index, labelsDropped);
    if (base && (corners == BadgeCornerSurvival::all() || base->box.decoration.badges.empty())) {
        // Works on a copy, because the cached lowering must keep its resting icon side for later
        // calls.
        Lowered lowered = *base;
        if (chrome_.itemSize > iconSide) {
            lowered.box.box = ItemViewBuilder::withIconSide(lowered.box.box, iconSide);
        }
        return lowered;
    }
    // Lowers afresh when the surviving corners could change which badges are shown, or when the
    // resting lowering failed.
    return lowerForSizing(coordinator_, coordinator_.state().itemViewSourceItems[index],
                          labelsDropped, iconSide, corners);
}

// Lays a group's members out inside the length the solve gave the group and stores the result as
// its granted plan. It leaves view and plans alone when the item is no group, has no drawn members
// or has no drawn size.
void ItemSizeSolver::applyContainerSizing(std::size_t index, const BarSizing& sizing) {
    auto& state = coordinator_.state();
    const SourceItem& item = state.itemViewSourceItems[index];
    const auto context = itemContext(index);
    if (!context || drawnMembers(coordinator_, item).empty() || index >= sizing.drawnSizes.size()) {
        return;
    }
    const auto& stages = coordinator_.dependencies().stages;
    // Inset, member side and gap are derived in the same order and with the same formulas as in
    // measureItem. A change to one must be made in the other, or the members will not fit the box
    // that was solved for them.
    const double inset = containerInset(drawnMembers(coordinator_, item), sizing.iconSide);
    const double inner = std::max(sizing.iconSide - 2 * inset, smallestMemberSide);
    const double memberGap = GapResolution::gap(*context, sizing.gap, sizing.iconSide, inner,
                                                memberGapDefaults(coordinator_));
    auto plan = stages->planMembers(coordinator_, item, std::nullopt, memberGap, false);
    if (!plan || plan->members.empty()) {
        return;
    }
    const Axis axis = coordinator_.barAxis();
    // The plan's own members are measured here, as the arrangements made from these sizes go back
    // into that plan and must match its members one to one.
    std::vector<platform::Size> sizes = measureMembers(plan->members, sizing.labelsDropped, inner);
    // The room is what remains of this length after gaps and insets: 138 with three members, a gap
    // of 5 and an inset of 4 leaves 138 - 10 - 8 = 120, or 40 for each of three equal members. The
    // count less one cannot wrap, since an empty plan has already returned.
    const double drawnMain = mainOf(sizing.drawnSizes[index], axis);
    // Rounded down to a whole point, but a room a hair below one is that point: the drawn length
    // holds the same gaps and walls, and taking fractional gaps back out of it must not cost a
    // member a point at rest.
    const double room =
        std::floor(drawnMain - memberGap * double(sizes.size() - 1) - 2 * inset + roomTolerance);
    std::vector<double> mains;
    mains.reserve(sizes.size());
    for (const auto& size : sizes) {
        mains.push_back(mainOf(size, axis));
    }
    // A room that is negative, infinite or not a number becomes 0 before the conversion;
    // converting a non-finite value to an integer is undefined in C++.
    const auto assigned = SizeAssignDown::assign(
        mains, 0, room > 0 && std::isfinite(room) ? static_cast<std::int64_t>(room) : 0);
    for (std::size_t k = 0; k < assigned.size() && k < sizes.size(); ++k) {
        // Only the length along the bar is replaced by the assigned whole points; the thickness
        // stays as measured.
        sizes[k] = oriented(double(assigned[k]), crossOf(sizes[k], axis), axis);
    }
    const DockEdge edge = coordinator_.edge();
    // The line is moved in by the inset along both axes, so that the members start inside the
    // container's border.
    const MemberLayout line = MemberAxisArrangement::offsetWithinContainer(
        MemberAxisArrangement::singleLine(sizes, edge, memberGap, 1), inset, inset, edge);
    // Along the bar the box keeps the solved length rather than the members' total, so whatever
    // the rounding leaves over stays inside the group and its neighbours do not move.
    const platform::Size box = oriented(drawnMain, 2 * inset + crossOf(line.totalSize, axis), axis);
    BoxItemView& view = *state.itemViews[index];
    // The grant also makes isContainerView answer true for this view from now on.
    view.grantedContainerBox = box;
    plan->arrangements = line.arrangements;
    plan->totalSize = box;
    // Stored under the item's identity, replacing an earlier grant. The plan is moved away here,
    // so nothing may read it afterwards.
    state.grantedMemberPlans.insert_or_assign(item.identity, std::move(*plan));
}

} // namespace vorlane

// The sizing step of the render pass: the items told to the size solve, measured as it asks, and
// the answer pushed into the views.
#include "Vorlane/Render/ItemSizingStage.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Engine/Layout/MemberPlanning.h"
#include "Hosting/Interaction/CompactionExtension.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Sources/Spaces/SpacesSource.h"
#include "Strategies/Members/MemberAxisArrangement.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/GroupMemberPlanner.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vorlane {

namespace {

// Passed to the solve as `settings.padFraction`, and taken from ChromeConfig so the proportion has
// one source.
constexpr double padFraction = ChromeConfig::defaultGapProportion;

// Length along the bar: an item 40 wide and 24 high gives 40 on a row and 24 on a column;
// `crossOf` gives the other number.
double mainOf(platform::Size size, Axis axis) {
    return axis == Axis::row ? size.width : size.height;
}

double crossOf(platform::Size size, Axis axis) {
    return axis == Axis::row ? size.height : size.width;
}

// The inverse of `mainOf` and `crossOf`: feeding both results back with the same axis restores the
// size, so code can change the main length alone without caring about the bar's direction.
platform::Size oriented(double main, double cross, Axis axis) {
    return axis == Axis::row ? platform::Size{main, cross} : platform::Size{cross, main};
}

// The stored setting goes through the grouping extension's own resolver instead of being read as a
// number here.
double stackOverlapFraction(const RenderCoordinator& coordinator) {
    return GroupingSettingsExtension::resolvedStackOverlapFraction(
        ItemLookSettings::stored(coordinator, builtin::groupingSettings,
                                 std::string(GroupingSettingsExtension::stackOverlapSettingsKey)));
}

// Both `measure` and `applyContainerSizing` take their member gap from these defaults. They have
// to agree, or a group would be granted a plan whose gaps differ from those its size was measured
// with.
GapContextDefaults memberGapDefaults(const RenderCoordinator& coordinator) {
    GapContextDefaults defaults;
    defaults.spaceGroupCellGap = ItemSizingStage::memberCellGap;
    defaults.compactionFoldCellGap = ItemSizingStage::memberCellGap;
    defaults.appStackOverlapFraction = stackOverlapFraction(coordinator);
    return defaults;
}

} // namespace

// The form for the coordinator's own lists. Only with these two lists can the pass boxes be
// adopted at the end of the main constructor and `solves` be true.
ItemSizingStage::ItemSizingStage(RenderCoordinator& coordinator)
    : ItemSizingStage(coordinator, coordinator.itemViews(), coordinator.itemViewSourceItems()) {}

ItemSizingStage::ItemSizingStage(RenderCoordinator& coordinator,
                                 const std::vector<std::shared_ptr<BoxItemView>>& views,
                                 const std::vector<SourceItem>& sources)
    : coordinator_(coordinator), views_(views), sources_(sources),
      chrome_(coordinator.currentChrome()),
      hoverEffect_(ItemLookSettings::hoverEffect(coordinator)),
      protected_(protectedSections(coordinator)) {
    // The first index is the fold host and the later ones are the items folded into it: {2, 3, 4}
    // makes 2 the host and folds 3 and 4 away. Negative later entries are skipped, and a negative
    // first entry means no fold at all. This has to run before the items are built below, since
    // they ask both `isFoldedAway` and `foldHost_`.
    const auto& folded = coordinator.sizingOutcome().foldedGridIndices();
    if (!folded.empty() && folded.front() >= 0) {
        foldHost_ = static_cast<std::size_t>(folded.front());
        for (std::size_t k = 1; k < folded.size(); ++k) {
            if (folded[k] >= 0) {
                foldedAway_.insert(static_cast<std::size_t>(folded[k]));
            }
        }
    }
    // Worked out once per source, in source order, so `itemContext` can answer by index for the
    // whole life of the stage.
    contexts_.reserve(sources.size());
    for (const auto& item : sources) {
        contexts_.push_back(gapContext(item));
    }
    items_.reserve(views_.size());
    // One entry per view, even for a view without a source, so the solve's indices match the
    // views. Such an entry has no pair side.
    for (std::size_t i = 0; i < views_.size(); ++i) {
        SizingItem entry;
        entry.foldedAway = isFoldedAway(i);
        if (i < sources.size()) {
            const SourceItem& item = sources[i];
            // An empty desktop's item is the group that desktop's windows make once it has
            // some: a container without members, walled off from its neighbours as the group
            // is, so crowding never lays one desktop over another.
            const bool container =
                contexts_[i] || (foldHost_ && *foldHost_ == i) || standsForDesktop(item);
            entry.side = PairSide{item.placement.section, container, isProtected(item)};
        }
        items_.push_back(std::move(entry));
    }
    // Measurements are indexed by view and lowerings by source. The two lengths also serve
    // `solves` as the counts the stage was made over.
    measured_.resize(views_.size());
    lowered_.resize(sources.size());
    sourceItemsSeen_ = sources.data();
    const auto& passBoxes = coordinator.viewSet().passBoxes();
    // Pass boxes are matched to items by index alone, so they are taken only when the stage works
    // on the coordinator's own lists and there is one box per view. Otherwise an item could be
    // given another item's box. Without them `baseLowering` lowers items itself and
    // `keepSamplesIn` declines.
    if (&views == &coordinator.itemViews() && &sources == &coordinator.itemViewSourceItems() &&
        passBoxes.size() == views.size()) {
        for (std::size_t i = 0; i < lowered_.size() && i < passBoxes.size(); ++i) {
            lowered_[i].passBox = passBoxes[i];
        }
    }
}

// Compares addresses and counts, not contents: a list with new storage, or one that grew or
// shrank, makes this false.
bool ItemSizingStage::solves(const RenderCoordinator& coordinator) const {
    return &coordinator == &coordinator_ && &coordinator.itemViews() == &views_ &&
           coordinator.itemViewSourceItems().data() == sourceItemsSeen_ &&
           coordinator.itemViewSourceItems().size() == lowered_.size() &&
           coordinator.itemViews().size() == measured_.size();
}

namespace {

// The planted fault that sizes the bar with the overlap step on whatever its switch says, so a
// group squeezed to overlap stays squeezed once the step is off.
constexpr std::string_view overlapSwitchIgnoredFault = "overlap-step-switch-ignored";

} // namespace

// The step switches and the gap minimum are read anew at each call, while the chrome and the hover
// effect are those read when the stage was made.
SizingSettings ItemSizingStage::settings() const {
    const auto pipeline = compactionPipeline(coordinator_);
    SizingSettings settings;
    settings.itemSize = chrome_.itemSize;
    settings.padFraction = padFraction;
    settings.gapModifier = chrome_.gapModifier;
    settings.wallMinimum = chrome_.wallMinimum;
    settings.showsItemLabels = chrome_.showsItemLabels;
    // Gap tightening has no switch of its own: it follows the overlap strategy's entry in the
    // pipeline.
    settings.tightenSpacing =
        isCompactionStepEnabled(OverlapCompactionStrategy::strategyID, pipeline) ||
        platform::plantedFault(overlapSwitchIgnoredFault);
    settings.shrinkIcons =
        isCompactionStepEnabled(ShrinkIconsCompactionStrategy::strategyID, pipeline);
    settings.removeLabels =
        isCompactionStepEnabled(RemoveLabelsCompactionStrategy::strategyID, pipeline);
    settings.gapMinimum = gapMinimum(coordinator_);
    settings.standardHover = hoverEffect_ == HoverEffect::standard;
    settings.axis = coordinator_.barAxis();
    return settings;
}

std::optional<GapContext> ItemSizingStage::itemContext(std::size_t index) const {
    return index < contexts_.size() ? contexts_[index] : std::nullopt;
}

// Gives the item's box at its resting icon side with every badge corner, lowering it at most once
// per label mode. The index must be below `lowered_.size()`; it is not checked here, so callers
// check it first.
ItemSizingStage::BaseBox ItemSizingStage::baseLowering(std::size_t index, bool labelsDropped) {
    auto& base = lowered_[index];
    // Lowered with its label kept, the item is lowered just as the pass lowered its view.
    if (!labelsDropped && base.passBox) {
        return BaseBox{base.passBox, false};
    }
    // A null slot means not lowered yet, while a slot holding an empty optional means lowering was
    // tried and gave nothing. Keeping the two apart spares an item that cannot be lowered from
    // being tried at every sample.
    auto& entry = base.lowered[labelsDropped ? 1 : 0];
    if (!entry) {
        entry = std::make_unique<const std::optional<Lowered>>(
            lowerForSizing(coordinator_, sources_[index], labelsDropped, std::nullopt,
                           BadgeCornerSurvival::all()));
    }
    if (!*entry) {
        return BaseBox{};
    }
    // Points into the heap-held slot, which is not replaced once filled, so the pointer holds for
    // as long as the stage does.
    return BaseBox{&(*entry)->box, (*entry)->labelSuppressed};
}

// MARK: Settings and switches

bool ItemSizingStage::isCompactionStepEnabled(
    std::string_view strategyID, const std::vector<CompactionPipelineEntry>& pipeline) {
    for (const auto& entry : pipeline) {
        if (entry.strategyID == strategyID) {
            return entry.enabled;
        }
    }
    // A strategy absent from the host's pipeline is therefore off; the default pipeline's flag for
    // it is not consulted.
    return false;
}

const std::vector<CompactionPipelineEntry>& ItemSizingStage::defaultCompactionPipeline() {
    static const std::vector<CompactionPipelineEntry> pipeline{
        {std::string(OverlapCompactionStrategy::strategyID), true},
        {std::string(ShrinkIconsCompactionStrategy::strategyID), true},
        {std::string(RemoveLabelsCompactionStrategy::strategyID), true},
        {std::string(HardItemCapCompactionStrategy::strategyID), false},
    };
    return pipeline;
}

std::vector<CompactionPipelineEntry>
ItemSizingStage::compactionPipeline(const RenderCoordinator& coordinator) {
    // The default stands in only when there is no host or the host gives no pipeline. A host that
    // gives an empty pipeline is taken at its word, which turns every step off.
    if (const auto host = coordinator.host()) {
        if (auto pipeline = host->compactionPipeline()) {
            return std::move(*pipeline);
        }
    }
    return defaultCompactionPipeline();
}

std::set<std::string> ItemSizingStage::protectedSections(const RenderCoordinator& coordinator) {
    if (!coordinator.host()) {
        return {};
    }
    const auto stored =
        ItemLookSettings::stored(coordinator, ItemLookSettings::flexLayoutOwner(),
                                 std::string(SectionOrderStorage::protectedSectionsKey));
    if (!stored) {
        return {};
    }
    const auto decoded = SectionOrderStorage::decode(*stored);
    // A stored value that cannot be decoded protects no section, just as a missing one does.
    return decoded ? std::set<std::string>(decoded->begin(), decoded->end())
                   : std::set<std::string>{};
}

double ItemSizingStage::gapMinimum(const RenderCoordinator& coordinator) {
    if (!coordinator.host()) {
        // Asking the extension with no value keeps the default in one place, the extension itself.
        return CompactionExtension::gapMinimum(std::nullopt);
    }
    return CompactionExtension::gapMinimum(ItemLookSettings::stored(
        coordinator, builtin::compaction, std::string(CompactionExtension::gapMinimumConfigKey)));
}

BadgeCornerSurvival ItemSizingStage::overlapSurvivingCorners(const RenderCoordinator& coordinator) {
    // The strategy is asked only when host, registry and strategy are all there. A break anywhere
    // in that chain ends in every corner surviving, so no badge is dropped for want of an answer.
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

bool ItemSizingStage::standsForDesktop(const SourceItem& item) {
    // Judged by the prefix of the identity token alone, whatever the item draws. The constructor
    // uses it to treat such an item as a container in its pairs.
    return item.identity.token.starts_with(SpacesSource::identityToken(""));
}

std::optional<GapContext> ItemSizingStage::gapContext(const SourceItem& item) {
    // An item without a member layout flavour has no context. That absence is what lets `measure`
    // remember its sizes and `keptEntry` keep them across passes.
    const auto flavour = GroupMemberPlanner::memberLayoutFlavour(item);
    return flavour ? std::optional<GapContext>(MemberPlanning::gapContext(*flavour)) : std::nullopt;
}

std::optional<ItemSizingStage::Lowered>
ItemSizingStage::lowerForSizing(RenderCoordinator& coordinator, const SourceItem& item,
                                bool labelsDropped, std::optional<double> iconSide,
                                const BadgeCornerSurvival& corners) {
    if (labelsDropped) {
        if (auto box = ItemViewBuilder::lowerItem(coordinator, item, true, iconSide, corners)) {
            return Lowered{std::move(*box), true};
        }
    }
    // Reached when labels are kept, and also when the item gave no box without its label. In the
    // second case the flag stays false, so the degradation noted in `applyBarSizing` tells what is
    // drawn and not what was asked for.
    if (auto box = ItemViewBuilder::lowerItem(coordinator, item, false, iconSide, corners)) {
        return Lowered{std::move(*box), false};
    }
    return std::nullopt;
}

bool ItemSizingStage::isProtected(const SourceItem& item) const {
    return SectionPressurePolicy::isProtected(item.placement.section, protected_);
}

bool ItemSizingStage::isFoldedAway(std::size_t index) const {
    return foldedAway_.contains(index);
}

// True once the view carries any of the three container footprints. Its size then comes from a
// footprint or a member plan, so badges, kept samples and the lowering of single boxes pass it by.
bool ItemSizingStage::isContainerView(std::size_t index) const {
    const auto& views = views_;
    if (index >= views.size()) {
        return false;
    }
    const BoxItemView& view = *views[index];
    return view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
}

platform::Size ItemSizingStage::measuredExtent(const FlexBox& box, const ItemIdentity& identity) {
    return coordinator_.boxExtent(box, identity, chrome_.itemSize);
}

// MARK: Kept samples

std::size_t KeptSamples::keptItems() const {
    // Entries emptied by `keepSamplesIn`, or not yet claimed by `keptEntry`, hold no box and are
    // not counted.
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& entry) { return entry.box; }));
}

// Attaches a store that carries measurements from one pass to the next. It first lets go of any
// earlier store, so on an early return the stage simply measures everything itself.
void ItemSizingStage::keepSamplesIn(KeptSamples& kept) {
    kept_ = nullptr;
    const std::size_t count = lowered_.size();
    // Kept entries are recognised by their pass box, so one item without such a box rules the
    // store out for the whole pass.
    if (count != views_.size() || std::any_of(lowered_.begin(), lowered_.end(),
                                              [](const auto& b) { return b.passBox == nullptr; })) {
        return;
    }
    const auto& measurer = *coordinator_.dependencies().leafMeasurer;
    // What a kept size depends on besides the box itself: font, backing scale, bar axis and item
    // size. A change in any of them, or in the measures epoch, empties the store.
    ItemMeasureContext context{measurer.font().name, measurer.font().pointSize,
                               measurer.backingScale(), coordinator_.barAxis(), chrome_.itemSize};
    const std::uint64_t epoch = coordinator_.viewSet().measuresEpoch();
    if (!kept.context_ || !(*kept.context_ == context) || kept.epoch_ != epoch) {
        kept.entries_.clear();
        kept.context_ = std::move(context);
        kept.epoch_ = epoch;
    }
    auto& entries = kept.entries_;
    if (entries.size() == count) {
        // The same views in the same places, but for the items lowered again.
        for (std::size_t i = 0; i < count; ++i) {
            // Compared by address, not content, so an item lowered again loses its entry even if
            // the new box is equal. Two items that swap places with the count unchanged both lose
            // theirs and are measured again.
            if (entries[i].box.get() != lowered_[i].passBox) {
                entries[i] = KeptSamples::Entry{};
            }
        }
    } else {
        // Items came or went: each kept entry follows its box to the item's new place.
        std::unordered_map<const ResolvedBox*, std::size_t> byBox;
        byBox.reserve(entries.size());
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (entries[k].box) {
                byBox.emplace(entries[k].box.get(), k);
            }
        }
        std::vector<KeptSamples::Entry> moved(count);
        for (std::size_t i = 0; i < count; ++i) {
            // With entries for boxes A, B and C, removing B's item moves A's entry to place 0 and
            // C's to place 1. An item whose box is not found starts with an empty entry.
            if (const auto found = byBox.find(lowered_[i].passBox); found != byBox.end()) {
                moved[i] = std::move(entries[found->second]);
            }
        }
        entries = std::move(moved);
    }
    // Set last, when the store holds exactly one entry per item, in the order of the views.
    kept_ = &kept;
}

// The entry that may remember this item's measurements, or null when nothing may be kept.
// Member-laid items are refused because their size depends on the pad, which the records do not
// hold, and container views because their footprint can change while the box stays the same.
KeptSamples::Entry* ItemSizingStage::keptEntry(std::size_t index) {
    if (!kept_ || index >= kept_->entries_.size() || index >= views_.size() || itemContext(index) ||
        isContainerView(index)) {
        return nullptr;
    }
    auto& entry = kept_->entries_[index];
    if (!entry.box) {
        // An entry claims its box on first use. It must hold the box before anything is recorded
        // in it, because the next pass tells by that box whether the records still apply. A box
        // not found among the drawn ones leaves nothing kept.
        entry.box = heldPassBox(index);
        if (!entry.box) {
            return nullptr;
        }
    }
    return &entry;
}

LoweredItemCache::Box ItemSizingStage::heldPassBox(std::size_t index) {
    const auto& views = coordinator_.viewSet();
    // The views stand in the order of the drawn boxes, so the search goes on from the last find.
    const auto at = views.drawnBoxIndex(lowered_[index].passBox, heldCursor_);
    if (!at) {
        return nullptr;
    }
    heldCursor_ = *at;
    return views.drawnBoxes()[*at];
}

// MARK: Measures

bool ItemSizingStage::measureSamples(std::size_t index, bool labelsDropped,
                                     const std::vector<double>& iconSides,
                                     const std::vector<double>& pads, platform::Size* sizes) {
    // The records have room for `maxSides` samples, so a longer schedule bypasses the store.
    // `sizes` must have room for `count` results.
    const std::size_t count = std::min(iconSides.size(), pads.size());
    KeptSamples::Entry* entry = count <= KeptSamples::maxSides ? keptEntry(index) : nullptr;
    if (!entry) {
        return SizingMeasures::measureSamples(index, labelsDropped, iconSides, pads, sizes);
    }
    auto& records = entry->records[labelsDropped ? 1 : 0];
    // A record matches on the icon sides alone and ignores the pads. That holds because the pad
    // enters only into the size of member-laid items, which `keptEntry` refuses.
    for (const auto& record : records) {
        if (record.count == count &&
            std::equal(iconSides.begin(), iconSides.begin() + count, record.sides.begin())) {
            std::copy_n(record.sizes.begin(), count, sizes);
            return true;
        }
    }
    // Nothing is recorded on failure, so the next call measures again.
    if (!SizingMeasures::measureSamples(index, labelsDropped, iconSides, pads, sizes)) {
        return false;
    }
    // A schedule as long as a kept one takes its place; otherwise the emptier record.
    auto* record = &records[0];
    // Starting from counts 0 and 0, a schedule of 9 sides goes to the second record and one of 5
    // to the first. Another 9 with different sides then replaces the second, and a schedule of 3
    // replaces the first.
    if (records[1].count == count || (records[0].count != count && records[1].count == 0)) {
        record = &records[1];
    }
    record->count = count;
    std::copy_n(iconSides.begin(), count, record->sides.begin());
    std::copy_n(sizes, count, record->sizes.begin());
    return true;
}

// The size of one item at one icon side. The cases are tried in a fixed order: fold host, size
// already known, group with members, single box. None comes back for an index out of range or an
// item that cannot be lowered.
std::optional<platform::Size> ItemSizingStage::measure(std::size_t index, bool labelsDropped,
                                                       double iconSide, double pad) {
    if (index >= sources_.size() || index >= views_.size()) {
        return std::nullopt;
    }
    const SourceItem& item = sources_[index];
    const BoxItemView& view = *views_[index];
    // The fold host shows the folded items, whatever it is itself: its fold's footprint is its
    // size, also when its own item is a group with members.
    if (view.foldHostFootprint) {
        return *view.foldHostFootprint;
    }
    // Every sample at one side measures the same box: keep it for the pass (groups, which
    // depend on the pad too, are never kept).
    auto& known = measured_[index];
    for (const auto& entry : known) {
        // Exact equality is enough, since a side that differs at all is just measured anew. A
        // remembered failure is returned too, so the item is not lowered again.
        if (entry.labelsDropped == labelsDropped && entry.side == iconSide) {
            return entry.size;
        }
    }
    // A side kept already means the item draws no members (a group's sizes are never kept).
    const auto context = known.empty() ? itemContext(index) : std::nullopt;
    if (context) {
        const auto members = GroupMemberPlanner::drawnMembers(coordinator_, item);
        // A member-laid item with no members to draw falls through and is measured by its own box.
        if (!members.empty()) {
            // The wall is found first because the members' side depends on it: the inner side is
            // what pad, icon side and inset leave. The gap in turn needs that inner side.
            const double inset = containerInset(members, iconSide);
            const double inner = MemberPlanning::lengths(pad, iconSide, inset).innerSide;
            const auto sizes = measureMembers(members, labelsDropped, inner);
            const double gap =
                GapResolution::gap(*context, pad, iconSide, inner, memberGapDefaults(coordinator_));
            const MemberLayout line =
                MemberAxisArrangement::singleLine(sizes, coordinator_.edge(), gap, 1);
            // The wall counts on both sides of both axes: a member line of 100 by 24 with an inset
            // of 3 gives 106 by 30. This returns before anything is remembered, which keeps
            // pad-dependent sizes out of `measured_`.
            return platform::Size{line.totalSize.width + 2 * inset,
                                  line.totalSize.height + 2 * inset};
        }
    }
    std::optional<platform::Size> size;
    if (const auto lowered = baseLowering(index, labelsDropped)) {
        // A shrunk box is never the one an extent tracker holds: it is measured afresh.
        if (chrome_.itemSize > iconSide) {
            // During a solve there is a slot per view and label mode to pass along. Outside one
            // the list is empty and the identity alone is used.
            if (index < shrunkEntries_.size()) {
                size = coordinator_.shrunkBoxExtent(shrunkEntries_[index][labelsDropped ? 1 : 0],
                                                    item.identity, labelsDropped, lowered.box->box,
                                                    iconSide, chrome_.itemSize);
            } else {
                size = coordinator_.shrunkBoxExtent(item.identity, labelsDropped, lowered.box->box,
                                                    iconSide, chrome_.itemSize);
            }
        } else if (!isContainerView(index) && view.resolvedBox() &&
                   view.resolvedBox()->box == lowered.box->box) {
            // The view shows this very box: its extent tracker keeps the measurement for the
            // passes to come.
            size = coordinator_.viewExtent(view, chrome_.itemSize);
        } else {
            // Reached at the resting side when the view shows some other box, for example while a
            // solve tries the item without its label and the view still shows it.
            size = coordinator_.restingBoxExtent(item.identity, labelsDropped, lowered.box->box,
                                                 chrome_.itemSize);
        }
    }
    if (known.empty()) {
        // Every sampled side of both label modes, so the list grows once.
        known.reserve(2 * (ItemSizeSolver::sampleSteps + 1));
    }
    // A missing size is remembered as well. Groups with members have returned by now, and the
    // shortcut above that skips the context lookup relies on that.
    known.push_back(MeasuredSide{labelsDropped, iconSide, size});
    return size;
}

std::vector<platform::Size> ItemSizingStage::measureMembers(const std::vector<SourceItem>& members,
                                                            bool labelsDropped, double side) {
    std::vector<platform::Size> sizes;
    sizes.reserve(members.size());
    for (const auto& member : members) {
        if (const auto lowered = lowerForSizing(coordinator_, member, labelsDropped, side,
                                                BadgeCornerSurvival::all())) {
            sizes.push_back(measuredExtent(lowered->box.box, member.identity));
        } else {
            // A member that cannot be lowered still takes a square of the given side, so the
            // result has one size per member and index k means the same member in both lists.
            sizes.push_back({side, side});
        }
    }
    return sizes;
}

bool ItemSizingStage::reservesHoverRoom(const SourceItem& item, bool labelSuppressed,
                                        std::optional<double> iconSide) {
    return GroupMemberPlanner::reservesHoverRoom(coordinator_, item, labelSuppressed, iconSide);
}

// What the item's box draws, remembered across passes when the item has a kept entry. An index out
// of range or an item that cannot be lowered gives empty leaves, so `drawsBareIcon` and
// `drawsLabel` both answer no.
ItemViewBuilder::DrawnLeaves ItemSizingStage::drawnLeaves(std::size_t index, bool labelsDropped) {
    if (index >= lowered_.size()) {
        return {};
    }
    KeptSamples::Entry* entry = keptEntry(index);
    auto* known = entry ? &entry->leaves[labelsDropped ? 1 : 0] : nullptr;
    if (known && *known) {
        return **known;
    }
    const auto lowered = baseLowering(index, labelsDropped);
    const auto leaves =
        lowered ? ItemViewBuilder::drawnLeaves(lowered.box->box) : ItemViewBuilder::DrawnLeaves{};
    if (known) {
        *known = leaves;
    }
    return leaves;
}

bool ItemSizingStage::drawsBareIcon(std::size_t index, bool labelsDropped) {
    // An image and no label with text: the item is drawn as a bare icon.
    const auto leaves = drawnLeaves(index, labelsDropped);
    return leaves.firstImage && !leaves.hasLabel;
}

bool ItemSizingStage::drawsLabel(std::size_t index, bool labelsDropped) {
    return drawnLeaves(index, labelsDropped).hasLabel;
}

double ItemSizingStage::containerInset(const std::vector<SourceItem>& members, double iconSide) {
    return GroupMemberPlanner::containerInset(coordinator_, members, iconSide);
}

// The least gap after item `index` that the badges facing each other across it call for. It is 0
// unless both neighbours have badges, and also 0 after the last item.
double ItemSizingStage::facingBadgeFloor(std::size_t index, double leadingExtent,
                                         double trailingExtent) {
    const Badges& all = badges();
    if (index + 1 >= all.byItem.size() || all.byItem[index].empty() ||
        all.byItem[index + 1].empty()) {
        return 0;
    }
    // The width of the badge drawn at one corner for an item of this extent, or none when that
    // corner has no badge.
    const auto width = [&all](const std::unordered_map<BadgeCorner, CodableBadge>& badges,
                              BadgeCorner corner, double extent) -> std::optional<double> {
        const auto found = badges.find(corner);
        if (found == badges.end()) {
            return std::nullopt;
        }
        return BadgeDraw::render(found->second, extent, all.lookPolicy, all.badgeSize,
                                 all.colorPolicy)
            .size.width;
    };
    using End = BadgeCorner::AxisEnd;
    double floor = 0;
    // The leading item's end corners face the trailing item's start corners, once at each cross
    // end. The larger demand wins: floors of 2 and 5 give 5.
    for (const End cross : {End::start, End::end}) {
        floor = std::max(
            floor, BarGeometry::badgeFacingGapFloor(
                       width(all.byItem[index], BadgeCorner{End::end, cross}, leadingExtent),
                       width(all.byItem[index + 1], BadgeCorner{End::start, cross}, trailingExtent),
                       leadingExtent, trailingExtent, ItemSizeSolver::badgeOverhangFraction,
                       ItemSizeSolver::badgeCornerRadiusFraction));
    }
    return floor;
}

// Collected on the first request and kept for the stage's life. The lowering with labels kept is
// used, whichever label mode is being solved.
const ItemSizingStage::Badges& ItemSizingStage::badges() {
    if (badges_) {
        return *badges_;
    }
    Badges badges;
    badges.byItem.reserve(sources_.size());
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        std::unordered_map<BadgeCorner, CodableBadge> corners;
        // Containers and folded items get an empty map instead of being left out, so positions
        // still match the sources and `facingBadgeFloor` answers 0 beside them.
        if (i < views_.size() && !isContainerView(i) && !isFoldedAway(i)) {
            if (const auto lowered = baseLowering(i, false)) {
                for (const auto& badge : lowered.box->decoration.badges) {
                    // When two badges name the same corner, the later one in the box's list
                    // stands.
                    corners.insert_or_assign(badge.corner(), badge);
                }
            }
        }
        badges.byItem.push_back(std::move(corners));
    }
    badges.lookPolicy = ItemLookSettings::badgeLookPolicy(coordinator_);
    badges.badgeSize = ItemLookSettings::badgeSize(coordinator_);
    badges.colorPolicy = ItemLookSettings::badgeColorPolicy(coordinator_);
    badges_ = std::move(badges);
    return *badges_;
}

// The extent of the view as it stands now, with no lowering. The index must be within the views.
platform::Size ItemSizingStage::currentExtent(std::size_t index) {
    const auto& views = views_;
    return coordinator_.viewExtent(*views[index], chrome_.itemSize);
}

// MARK: Solving

BarSizing ItemSizingStage::solveBarSizing(double available) {
    platform::assertMainThread("RenderCoordinator.solveBarSizing");
    // One pair of slots per view, the kept and the dropped label mode, empty at the start of each
    // solve.
    shrunkEntries_.assign(views_.size(), {});
    struct ForgetEntries {
        std::vector<std::array<ItemViewSet::ShrunkSizes*, 2>>& entries;
        // The slots are raw pointers to sizes the view set holds, so they are dropped on every way
        // out of the solve, an exception included. Once the list is empty, `measure` goes by
        // identity again.
        ~ForgetEntries() { entries.clear(); }
    } forget{shrunkEntries_};
    // The stage passes itself as the source of measures, so the solver calls back into
    // `measureSamples`, `measure` and the other overrides while this call runs.
    SizingSolution solution = ItemSizeSolver::solveBarSizing(items_, settings(), *this, available);
    // A solution without hover flags leaves the earlier ones in place.
    if (solution.hoverReserve) {
        SizingOutcome::of(coordinator_).hoverReserve_ = std::move(*solution.hoverReserve);
    }
    return std::move(solution.sizing);
}

// MARK: Applying

void ItemSizingStage::applyBarSizing(const BarSizing& sizing) {
    platform::assertMainThread("RenderCoordinator.applyBarSizing");
    auto& outcome = SizingOutcome::of(coordinator_);
    outcome.settledIconSide_ = sizing.iconSide;
    const BadgeCornerSurvival overlapCorners = overlapSurvivingCorners(coordinator_);
    // Compared before the store takes the new corners below. The other way round, boxes applied
    // under the old corners would pass for current and overlapping items would keep the wrong
    // badges.
    const bool overlapCornersKept =
        kept_ && kept_->overlapCorners_ && *kept_->overlapCorners_ == overlapCorners;
    if (kept_ && !overlapCornersKept) {
        kept_->overlapCorners_ = overlapCorners;
    }
    auto& degradations = outcome.degradations_;
    for (std::size_t i = 0; i < views_.size(); ++i) {
        BoxItemView& view = *views_[i];
        // Set before any skip, so folded items and containers learn the scalar too.
        view.sizingScalar = sizing.scalar;
        // Items folded away are drawn inside the fold host by the member views.
        if (i >= sources_.size() || isFoldedAway(i)) {
            continue;
        }
        const SourceItem& item = sources_[i];
        const bool itemProtected = isProtected(item);
        // Protected items keep both the resting icon side and their label, however far the rest of
        // the bar is compressed.
        const double side = itemProtected ? sizing.restingIconSide : sizing.iconSide;
        const bool suppressed = sizing.labelsDropped && !itemProtected;
        if (isContainerView(i)) {
            // The fold host keeps the fold's plan: a grant of its own members would win over it.
            if (!(foldHost_ && *foldHost_ == i)) {
                applyContainerSizing(i, sizing);
            }
            continue;
        }
        // `pairGaps[i - 1]` is the gap before item i. With gaps of 4 and -6, item 2 overlaps item
        // 1, while item 1 does not overlap item 0. The first item has no predecessor and cannot
        // overlap.
        const bool overlaps = i > 0 && i - 1 < sizing.pairGaps.size() && sizing.pairGaps[i - 1] < 0;
        // A view that still shows the box this very sizing gave it from the same pass box is
        // left alone: lowering it again would give the box it shows.
        KeptSamples::Entry* entry = keptEntry(i);
        // The box serial shows whether the view's box has been replaced since this sizing was
        // applied. The surviving corners matter only to an item that overlaps, so a change in them
        // does not disturb the others.
        if (entry && entry->applied && entry->applied->serial == view.boxSerial() &&
            entry->applied->labelsDropped == suppressed && entry->applied->side == side &&
            entry->applied->overlaps == overlaps && (!overlaps || overlapCornersKept)) {
            // The degradation is still noted, from the entry, since skipping the lowering must not
            // leave the item out of the outcome. Indices rise through the loop, so the end is the
            // right insertion hint.
            degradations.insert_or_assign(degradations.end(), static_cast<std::int64_t>(i),
                                          *entry->degradation);
            continue;
        }
        const BadgeCornerSurvival& corners = overlaps ? overlapCorners : BadgeCornerSurvival::all();
        const auto lowered = loweredForView(i, suppressed, side, corners);
        // The view goes on showing the box it has. Forgetting what was applied makes the next run
        // try this item again.
        if (!lowered) {
            if (entry) {
                entry->applied.reset();
            }
            continue;
        }
        // A view already showing this box is left alone: rebuilding its leaves changes nothing.
        if (!view.resolvedBox() || !(*view.resolvedBox() == lowered->box)) {
            view.applyResolvedBox(lowered->box);
        }
        const ItemDegradation degradation{lowered->labelSuppressed, side};
        degradations.insert_or_assign(degradations.end(), static_cast<std::int64_t>(i),
                                      degradation);
        if (entry) {
            // Read after the box was applied, so the serial is that of the box now shown. Taken
            // earlier, it would not match in the next run and the item would be lowered again.
            entry->applied =
                KeptSamples::Entry::Applied{view.boxSerial(), suppressed, side, overlaps};
            entry->degradation = degradation;
        }
    }
    // Only a negative gap counts as overlap; items that just touch at 0 do not.
    outcome.barOverlapActive_ =
        std::any_of(sizing.pairGaps.begin(), sizing.pairGaps.end(), [](double g) { return g < 0; });
}

std::optional<ItemSizingStage::Lowered>
ItemSizingStage::loweredForView(std::size_t index, bool labelsDropped, double iconSide,
                                const BadgeCornerSurvival& corners) {
    // The resting lowering with every corner serves as long as no badge could be lost to the
    // corners; only the image sides differ.
    const auto base = baseLowering(index, labelsDropped);
    if (base && (corners == BadgeCornerSurvival::all() || base.box->decoration.badges.empty())) {
        // Works on a copy, because the base box is shared with later measurements and must keep
        // its resting icon side.
        Lowered lowered{*base.box, base.labelSuppressed};
        // The tier starts below half the item size: for items of 40, any side under 20. It matters
        // only to the planted fault, which leaves the icons at their resting side there.
        const bool terminalTier = iconSide < ItemSizeSolver::shrunkIconFloor * chrome_.itemSize;
        if (chrome_.itemSize > iconSide &&
            !(terminalTier && platform::plantedFault(terminalTierIconsUnshrunkFault))) {
            lowered.box.box = ItemViewBuilder::withIconSide(lowered.box.box, iconSide);
        }
        return lowered;
    }
    // Badges may be lost here, so the item is lowered in full with the surviving corners.
    return lowerForSizing(coordinator_, sources_[index], labelsDropped, iconSide, corners);
}

void ItemSizingStage::applyContainerSizing(std::size_t index, const BarSizing& sizing) {
    const SourceItem& item = sources_[index];
    const auto context = itemContext(index);
    // Without a context, drawn members or a solved size there is nothing to grant, and the view
    // keeps the footprint it has.
    if (!context || GroupMemberPlanner::drawnMembers(coordinator_, item).empty() ||
        index >= sizing.drawnSizes.size()) {
        return;
    }
    const auto& stages = coordinator_.dependencies().stages;
    // Inset, inner side and gap are derived just as in `measure`, with the solved gap as the pad.
    // The two derivations must stay in step, or the members would not fill the length the solve
    // gave the group.
    const double inset =
        containerInset(GroupMemberPlanner::drawnMembers(coordinator_, item), sizing.iconSide);
    const double inner = MemberPlanning::lengths(sizing.gap, sizing.iconSide, inset).innerSide;
    const double memberGap = GapResolution::gap(*context, sizing.gap, sizing.iconSide, inner,
                                                memberGapDefaults(coordinator_));
    auto plan = stages->planMembers(coordinator_, item, std::nullopt, memberGap, false);
    if (!plan || plan->members.empty()) {
        return;
    }
    const Axis axis = coordinator_.barAxis();
    // Measured from the plan's own members, so that size k belongs to arrangement k.
    std::vector<platform::Size> sizes = measureMembers(plan->members, sizing.labelsDropped, inner);
    // With this fault planted, each member is a square of the full item size, and no granted
    // lengths are worked out to correct it.
    const bool fullSize = platform::plantedFault(membersAtFullItemSizeFault);
    if (fullSize) {
        std::fill(sizes.begin(), sizes.end(), platform::Size{chrome_.itemSize, chrome_.itemSize});
    }
    const double drawnMain = mainOf(sizing.drawnSizes[index], axis);
    std::vector<double> mains;
    mains.reserve(sizes.size());
    for (const auto& size : sizes) {
        mains.push_back(mainOf(size, axis));
    }
    const auto assigned = fullSize
                              ? std::vector<std::int64_t>{}
                              : MemberPlanning::grantedMains(drawnMain, mains, memberGap, inset);
    // Only the main length is replaced by the granted one; the cross length stays as measured. An
    // empty grant leaves the sizes untouched.
    for (std::size_t k = 0; k < assigned.size() && k < sizes.size(); ++k) {
        sizes[k] = oriented(double(assigned[k]), crossOf(sizes[k], axis), axis);
    }
    const DockEdge edge = coordinator_.edge();
    // The line is laid out from its own origin and then moved in by the wall along both axes.
    const MemberLayout line = MemberAxisArrangement::offsetWithinContainer(
        MemberAxisArrangement::singleLine(sizes, edge, memberGap, 1), inset, inset, edge);
    // The main length is the one the solve settled on, not the line's own, so the group takes
    // exactly its share of the bar. The cross length follows the members: 24 with an inset of 3
    // gives 30.
    const platform::Size box = oriented(drawnMain, 2 * inset + crossOf(line.totalSize, axis), axis);
    BoxItemView& view = *views_[index];
    // The view's box and the plan's total size take the same value, so the container and the
    // members inside it agree on the group's bounds.
    view.grantedContainerBox = box;
    plan->arrangements = line.arrangements;
    plan->totalSize = box;
    GroupMemberPlanner::grantPlan(coordinator_, item.identity, std::move(*plan));
}

} // namespace vorlane

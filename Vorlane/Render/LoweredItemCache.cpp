// Keeping each item's lowered box from pass to pass while what it is lowered from holds.
#include "Vorlane/Render/LoweredItemCache.h"

#include "Engine/Rendering/BadgeArbiter.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <utility>

namespace vorlane {

void LoweredItemCache::beginPass(const RenderCoordinator& coordinator) {
    const auto& deps = coordinator.dependencies();
    PassInputs inputs{coordinator.currentChrome(), coordinator.barAxis(),
                      deps.renderOverrideStore ? deps.renderOverrideStore->writeStamp() : 0,
                      ItemViewBuilder::badgeChoices(coordinator)};
    if (!inputs_ || !(*inputs_ == inputs)) {
        clear();
        inputs_ = std::move(inputs);
    }
    ++pass_;
    keptThisPass_ = 0;
    loweredAfresh_ = 0;
}

bool LoweredItemCache::holds(const RenderCoordinator& coordinator, Kept& kept,
                             const SourceItem& item, const RenderAttributes* decorated) {
    if (!(kept.identity == item.identity.token) || !(kept.traits == item.traits) ||
        !(kept.render == item.render)) {
        return false;
    }
    if (!decorated) {
        return !kept.decorated && !kept.source;
    }
    if (!kept.decorated || !(*kept.decorated == *decorated)) {
        return false;
    }
    const auto& resolution = *coordinator.dependencies().resolution;
    if (kept.sourceGeneration == resolution.sourceGeneration()) {
        return true;
    }
    const std::string* source = resolution.findSourceID(item.identity);
    if (source ? !kept.source || !(*kept.source == *source) : kept.source.has_value()) {
        return false;
    }
    kept.sourceGeneration = resolution.sourceGeneration();
    return true;
}

void LoweredItemCache::place(std::size_t index, Box box, Kept* kept) {
    if (index >= boxes_.size()) {
        boxes_.resize(index + 1);
        byIndex_.resize(index + 1, nullptr);
    }
    // Left alone when it is the box already there: an unchanged item costs no count of owners.
    if (boxes_[index] != box) {
        boxes_[index] = std::move(box);
    }
    byIndex_[index] = kept;
}

LoweredItemCache::Box LoweredItemCache::fresh(RenderCoordinator& coordinator,
                                              const SourceItem& item, std::size_t index) {
    ++loweredAfresh_;
    auto box = ItemViewBuilder::lowerItem(coordinator, item, false, std::nullopt,
                                          BadgeCornerSurvival::all());
    place(index, box ? std::make_shared<const ResolvedBox>(std::move(*box)) : nullptr, nullptr);
    return boxes_[index];
}

LoweredItemCache::Box LoweredItemCache::lower(RenderCoordinator& coordinator,
                                              const SourceItem& item, std::size_t index) {
    if (!inputs_) {
        return fresh(coordinator, item, index);
    }
    // Read as the lowering reads them: an icon or composed look with decorated attributes takes
    // those, with the user's override for the item's source.
    const auto& deps = coordinator.dependencies();
    const RenderAttributes* decorated = nullptr;
    if (item.render.is<RenderSpec::Icon>() || item.render.is<RenderSpec::Composed>()) {
        const auto& looks = deps.resolution->decoratedAttributesByID();
        if (const auto found = looks.find(item.id); found != looks.end()) {
            decorated = &found->second;
        }
    }
    Kept* kept = index < byIndex_.size() ? byIndex_[index] : nullptr;
    if (!kept || !(*kept->id == item.id)) {
        const auto found = kept_.find(item.id);
        kept = found != kept_.end() ? &found->second : nullptr;
    }
    if (!kept || !holds(coordinator, *kept, item, decorated)) {
        // A group may be laid out with its members, whose container box the stages answer from
        // their own state: it is lowered every pass, and not kept.
        if (ItemViewBuilder::expandsIntoMembers(item)) {
            return fresh(coordinator, item, index);
        }
        if (!kept) {
            const auto [entry, added] = kept_.try_emplace(item.id);
            kept = &entry->second;
            kept->id = &entry->first;
        }
        kept->render = item.render;
        kept->identity = item.identity.token;
        kept->traits = item.traits;
        kept->decorated = decorated ? std::optional<RenderAttributes>(*decorated) : std::nullopt;
        const std::string* source =
            decorated ? deps.resolution->findSourceID(item.identity) : nullptr;
        kept->source = source ? std::optional<std::string>(*source) : std::nullopt;
        kept->sourceGeneration = deps.resolution->sourceGeneration();
        // A new box, never the old one changed: the last pass's holders keep what they drew.
        kept->box = std::make_shared<const ResolvedBox>(ItemViewBuilder::lowerOwnLookDrawnOrNot(
            coordinator, item, false, std::nullopt, BadgeCornerSurvival::all()));
        kept->leaves = ItemViewBuilder::drawnLeaves(kept->box->box);
        ++loweredAfresh_;
    }
    if (kept->pass != pass_) {
        kept->pass = pass_;
        ++keptThisPass_;
    }
    place(index, ItemViewBuilder::draws(coordinator, kept->leaves) ? kept->box : nullptr, kept);
    return boxes_[index];
}

void LoweredItemCache::endPass(std::size_t count) {
    // Every entry the pass placed was kept this pass, so none the erasing below drops is named.
    boxes_.resize(count);
    byIndex_.resize(count);
    if (kept_.size() > keptThisPass_) {
        std::erase_if(kept_, [this](const auto& entry) { return entry.second.pass != pass_; });
    }
}

void LoweredItemCache::clear() {
    inputs_.reset();
    kept_.clear();
    byIndex_.clear();
    boxes_.clear();
}

} // namespace vorlane

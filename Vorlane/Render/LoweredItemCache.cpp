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
        kept_.clear();
        inputs_ = std::move(inputs);
    }
    ++pass_;
    keptThisPass_ = 0;
    loweredAfresh_ = 0;
}

LoweredItemCache::Box LoweredItemCache::lower(RenderCoordinator& coordinator,
                                              const SourceItem& item) {
    // A group may be laid out with its members, whose container box the stages answer from
    // their own state: it is lowered every pass.
    if (!inputs_ || ItemViewBuilder::expandsIntoMembers(item)) {
        ++loweredAfresh_;
        auto box = ItemViewBuilder::lowerItem(coordinator, item, false, std::nullopt,
                                              BadgeCornerSurvival::all());
        return box ? std::make_shared<const ResolvedBox>(std::move(*box)) : nullptr;
    }
    // Read as the lowering reads them: an icon or composed look with decorated attributes takes
    // those, with the user's override for the item's source.
    const auto& deps = coordinator.dependencies();
    const RenderAttributes* decorated = nullptr;
    const std::string* source = nullptr;
    if (item.render.is<RenderSpec::Icon>() || item.render.is<RenderSpec::Composed>()) {
        const auto& looks = deps.resolution->decoratedAttributesByID();
        if (const auto found = looks.find(item.id); found != looks.end()) {
            decorated = &found->second;
            source = deps.resolution->findSourceID(item.identity);
        }
    }
    auto [entry, added] = kept_.try_emplace(item.id);
    Kept& kept = entry->second;
    const bool same =
        !added && kept.render == item.render && kept.identity == item.identity.token &&
        (decorated ? kept.decorated && *kept.decorated == *decorated : !kept.decorated) &&
        (source ? kept.source && *kept.source == *source : !kept.source);
    if (!same) {
        kept.render = item.render;
        kept.identity = item.identity.token;
        kept.decorated = decorated ? std::optional<RenderAttributes>(*decorated) : std::nullopt;
        kept.source = source ? std::optional<std::string>(*source) : std::nullopt;
        // A new box, never the old one changed: the last pass's holders keep what they drew.
        kept.box = std::make_shared<const ResolvedBox>(ItemViewBuilder::lowerOwnLookDrawnOrNot(
            coordinator, item, false, std::nullopt, BadgeCornerSurvival::all()));
        kept.leaves = ItemViewBuilder::drawnLeaves(kept.box->box);
        ++loweredAfresh_;
    }
    if (kept.pass != pass_) {
        kept.pass = pass_;
        ++keptThisPass_;
    }
    if (!ItemViewBuilder::draws(coordinator, kept.leaves)) {
        return nullptr;
    }
    return kept.box;
}

void LoweredItemCache::endPass() {
    if (kept_.size() > keptThisPass_) {
        std::erase_if(kept_, [this](const auto& entry) { return entry.second.pass != pass_; });
    }
}

void LoweredItemCache::clear() {
    inputs_.reset();
    kept_.clear();
}

} // namespace vorlane

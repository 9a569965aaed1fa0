// The user group marking.
#include "Hosting/Interaction/GroupMembershipDecoration.h"

#include "Sources/Composition/CompositionProducer.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

GroupMembershipDecoration::GroupMembershipDecoration(
    std::string id, std::shared_ptr<GroupAppearanceRegistry> appearance)
    : id_(std::move(id)), appearance_(std::move(appearance)) {
    if (!appearance_) {
        throw std::invalid_argument("the group marking needs the look registry");
    }
}

ItemFilter GroupMembershipDecoration::filter() const {
    ItemFilter filter;
    filter.traits = TextSet{std::string(CompositionProducer::containerMarkerTrait)};
    return filter;
}

RenderAttributes GroupMembershipDecoration::decorate(const RenderAttributes& attributes,
                                                     const ItemFacts& facts) {
    return appearance_->active()->decorate(attributes, facts.identity.token);
}

} // namespace vorlane

// The Space band.
#include "Sources/Decorations/SpaceBandDecoration.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Decorations/DecorationSupport.h"

#include <utility>

namespace vorlane {

namespace {

constexpr std::string_view spaceTraitPrefix = "space:";

} // namespace

CodableColor SpaceBandDecoration::defaultBand() {
    return DecorationColors::spaceBand;
}

const TextSet& SpaceBandDecoration::overlapFilterTraits() {
    static const TextSet traits{"group-flavour:overlap"};
    return traits;
}

SpaceBandDecoration::SpaceBandDecoration(std::string id, CodableColor band)
    : id_(std::move(id)), filter_(ItemFilter{.traits = overlapFilterTraits()}), band_(band) {}

RenderAttributes SpaceBandDecoration::decorate(const RenderAttributes& attributes,
                                               const ItemFacts& facts) {
    platform::assertMainThread("SpaceBandDecoration.decorate");
    if (!GroupIdentity::namesSpaceGroup(facts.identity.token)) {
        return attributes;
    }
    RenderAttributes result = attributes;
    result.background = band_;
    return result;
}

TextSet SpaceBandDecoration::traits(const ItemFacts& facts) {
    if (!GroupIdentity::namesSpaceGroup(facts.identity.token)) {
        return {};
    }
    for (const auto& trait : facts.traits) {
        if (trait.starts_with(spaceTraitPrefix)) {
            return TextSet{trait};
        }
    }
    return {};
}

} // namespace vorlane

// Applying decorations to one item's attributes or whole look, and gathering their traits.
#include "Engine/Resolution/DecorationApplication.h"

#include "Platform/Scheduling/MainThread.h"

#include <type_traits>

namespace vorlane {

namespace {

// Whether the decoration is to be consulted for the item; the filter is read afresh, since a
// decoration may change it between passes.
bool applies(const std::shared_ptr<ItemDecoration>& decoration, const ItemFacts& facts,
             const char* where) {
    // Decorations are main-thread objects: touching one from elsewhere is a programming error.
    platform::assertMainThread(where);
    return decoration && decoration->filter().matches(facts);
}

} // namespace

RenderAttributes
DecorationApplication::apply(const RenderAttributes& attributes, const ItemFacts& facts,
                             const std::vector<std::shared_ptr<ItemDecoration>>& decorations) {
    platform::assertMainThread("DecorationApplication.apply");
    RenderAttributes working = attributes;
    for (const auto& decoration : decorations) {
        if (applies(decoration, facts, "DecorationApplication.apply")) {
            working = decoration->decorate(working, facts);
        }
    }
    return working;
}

RenderSpec
DecorationApplication::apply(const RenderSpec& look, const ItemFacts& facts,
                             const std::vector<std::shared_ptr<ItemDecoration>>& decorations) {
    platform::assertMainThread("DecorationApplication.apply");
    return look.visit([&](const auto& c) -> RenderSpec {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, RenderSpec::Icon>) {
            return RenderSpec::composed(apply(c.attributes(), facts, decorations));
        } else if constexpr (std::is_same_v<C, RenderSpec::Composed>) {
            return RenderSpec::composed(apply(c.attributes, facts, decorations));
        } else if constexpr (std::is_same_v<C, RenderSpec::LiveView>) {
            return RenderSpec::liveView(c.factoryKey, apply(c.fallback, facts, decorations));
        } else {
            return look;
        }
    });
}

TextSet DecorationApplication::injectedTraits(
    const ItemFacts& facts, const std::vector<std::shared_ptr<ItemDecoration>>& decorations) {
    platform::assertMainThread("DecorationApplication.injectedTraits");
    TextSet traits;
    for (const auto& decoration : decorations) {
        if (applies(decoration, facts, "DecorationApplication.injectedTraits")) {
            traits.merge(decoration->traits(facts));
        }
    }
    return traits;
}

} // namespace vorlane

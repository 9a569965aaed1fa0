// The override laid over each kind of look.
#include "Engine/Rendering/RenderOverrideComposer.h"

#include <type_traits>

namespace vorlane {

// Picks by the kind of look which attributes the override is applied to, then rebuilds a look
// around the result. An icon is first widened to full attributes and so never comes back as an
// icon; a box offers no attributes to change and is returned as it came.
RenderSpec RenderOverrideComposer::apply(const std::optional<RenderOverride>& userOverride,
                                         const RenderSpec& look) {
    if (!userOverride) {
        return look;
    }
    return look.visit([&](const auto& c) -> RenderSpec {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, RenderSpec::Icon>) {
            return RenderSpec::composed(userOverride->apply(c.attributes()));
        } else if constexpr (std::is_same_v<C, RenderSpec::Composed>) {
            return RenderSpec::composed(userOverride->apply(c.attributes));
        } else if constexpr (std::is_same_v<C, RenderSpec::LiveView>) {
            return RenderSpec::liveView(c.factoryKey, userOverride->apply(c.fallback));
        } else {
            return look;
        }
    });
}

} // namespace vorlane

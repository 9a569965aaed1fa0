// Lowering looks and items to their wire forms, with the live-view search of flex trees.
#include "Engine/Resolution/WireLowering.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace vorlane {

const char* WireLoweringError::what() const noexcept {
    return "liveViewCannotCross";
}

bool holdsLiveView(const FlexBox& box) {
    // An explicit stack of (box, next child) keeps the visiting order of a recursive search
    // without tying the depth a tree may have to the depth of the call stack.
    struct Frame {
        const FlexBox* box;
        std::size_t next;
    };
    std::vector<Frame> stack{{&box, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.box->children.size()) {
            stack.pop_back();
            continue;
        }
        const FlexContent& content = frame.box->children[frame.next++].content;
        if (const auto* nested = content.as<FlexBox>()) {
            stack.push_back({nested, 0});
        } else if (const auto* leaf = content.as<Leaf>(); leaf && leaf->is<Leaf::LiveView>()) {
            return true;
        }
    }
    return false;
}

WireRenderSpec loweredToWire(const RenderSpec& look) {
    return look.visit([](const auto& c) -> WireRenderSpec {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, RenderSpec::Icon>) {
            return WireRenderSpec::icon(c.image, c.title);
        } else if constexpr (std::is_same_v<C, RenderSpec::Composed>) {
            return WireRenderSpec::composed(c.attributes);
        } else if constexpr (std::is_same_v<C, RenderSpec::LiveView>) {
            throw WireLoweringError::liveViewCannotCross();
        } else {
            if (holdsLiveView(c.box)) {
                throw WireLoweringError::liveViewCannotCross();
            }
            return WireRenderSpec::box(c.box);
        }
    });
}

WireSourceItem loweredToWire(const SourceItem& item) {
    WireRenderSpec render = loweredToWire(item.render);
    return WireSourceItem{item.id,           item.identity,
                          item.placement,    item.capabilities.keys(),
                          std::move(render), item.traits};
}

RenderSpec toRenderSpec(const WireRenderSpec& look) {
    return look.visit([](const auto& c) -> RenderSpec {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, WireRenderSpec::Icon>) {
            return RenderSpec::icon(c.image, c.title);
        } else if constexpr (std::is_same_v<C, WireRenderSpec::Composed>) {
            return RenderSpec::composed(c.attributes);
        } else {
            return RenderSpec::box(c.box);
        }
    });
}

} // namespace vorlane

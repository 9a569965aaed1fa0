// What an item view draws for a look: composed attributes, a live view that a bound factory
// makes, or a resolved box.
#pragma once

#include "Engine/Look/RenderAttributes.h"
#include "Engine/Rendering/ResolvedBox.h"

#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class ResolvedRender {
public:
    struct Attributes {
        RenderAttributes attributes;
        bool operator==(const Attributes&) const = default;
    };
    struct LiveView {
        std::string factoryKey;
        bool operator==(const LiveView&) const = default;
    };
    struct Box {
        ResolvedBox box;
        bool operator==(const Box&) const = default;
    };

    using Case = std::variant<Attributes, LiveView, Box>;

    static ResolvedRender attributes(RenderAttributes attributes) {
        return ResolvedRender(Attributes{std::move(attributes)});
    }
    static ResolvedRender liveView(std::string factoryKey) {
        return ResolvedRender(LiveView{std::move(factoryKey)});
    }
    static ResolvedRender box(ResolvedBox box) { return ResolvedRender(Box{std::move(box)}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    // Same case and equal payload.
    bool operator==(const ResolvedRender&) const = default;

private:
    explicit ResolvedRender(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane

// The binding resolver's forms for the three kinds of binding.
#include "Engine/Surface/BindingResolver.h"

namespace vorlane {

namespace {

template <class Binding> PointerButton buttonOf(const Binding& binding) {
    return binding.button;
}

template <class Binding> ModifierSet modifiersOf(const Binding& binding) {
    return binding.modifiers;
}

} // namespace

std::optional<std::size_t> BindingResolver::match(PointerButton button, ModifierSet held,
                                                  const std::vector<InputBinding>& bindings) {
    return match(button, held, bindings, buttonOf<InputBinding>, modifiersOf<InputBinding>);
}

std::optional<std::size_t> BindingResolver::match(PointerButton button, ModifierSet held,
                                                  const std::vector<BarSurfaceBinding>& bindings) {
    return match(button, held, bindings, buttonOf<BarSurfaceBinding>,
                 modifiersOf<BarSurfaceBinding>);
}

std::optional<std::size_t> BindingResolver::match(GestureDirection direction, ModifierSet held,
                                                  const std::vector<GestureBinding>& bindings) {
    return match(
        direction, held, bindings, [](const GestureBinding& b) { return b.direction; },
        modifiersOf<GestureBinding>);
}

std::optional<std::string> BindingResolver::resolve(PointerButton button, ModifierSet held,
                                                    const ItemFacts& item,
                                                    const std::vector<InputBinding>& bindings) {
    std::vector<InputBinding> applicable;
    for (const auto& binding : bindings) {
        if (!binding.appliesTo || binding.appliesTo->matches(item)) {
            applicable.push_back(binding);
        }
    }
    const auto winner = match(button, held, applicable);
    if (!winner) {
        return std::nullopt;
    }
    return applicable[*winner].invokes;
}

} // namespace vorlane

// Chooses which binding of a list answers one press or scroll step. A binding qualifies when
// its button (or direction) is the pressed one and every modifier it names is held; among the
// qualifying ones the binding naming the most modifiers wins, and among equally many the
// earliest in the list. So held modifiers a binding does not name never disqualify it, and the
// list order (registration order) settles ties.
#pragma once

#include "Engine/Model/ItemFacts.h"
#include "Engine/Surface/BarSurfaceBinding.h"
#include "Engine/Surface/GestureBinding.h"
#include "Engine/Surface/GestureDirection.h"
#include "Engine/Surface/InputBinding.h"
#include "Engine/Surface/ModifierSet.h"
#include "Engine/Surface/PointerButton.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BindingResolver final {
public:
    BindingResolver() = delete;

    // The index of the winning element, or nullopt when none qualifies. `keyOf` gives an
    // element's button (or direction), `modifiersOf` its modifiers.
    template <class Key, class Element, class KeyOf, class ModifiersOf>
    static std::optional<std::size_t> match(const Key& pressed, ModifierSet held,
                                            const std::vector<Element>& elements, KeyOf keyOf,
                                            ModifiersOf modifiersOf) {
        std::optional<std::size_t> winner;
        int bestCount = -1;
        for (std::size_t index = 0; index < elements.size(); ++index) {
            const auto& element = elements[index];
            const ModifierSet required = modifiersOf(element);
            if (!(keyOf(element) == pressed) || !required.isSubset(held)) {
                continue;
            }
            const int count = required.count();
            if (count > bestCount) {
                winner = index;
                bestCount = count;
            }
        }
        return winner;
    }

    static std::optional<std::size_t> match(PointerButton button, ModifierSet held,
                                            const std::vector<InputBinding>& bindings);
    static std::optional<std::size_t> match(PointerButton button, ModifierSet held,
                                            const std::vector<BarSurfaceBinding>& bindings);
    static std::optional<std::size_t> match(GestureDirection direction, ModifierSet held,
                                            const std::vector<GestureBinding>& bindings);

    // The verb of the winner among the bindings that apply to the item (no filter, or a filter
    // that matches its facts), or nullopt. A more specific binding whose filter rejects the item
    // does not shadow one that applies.
    static std::optional<std::string> resolve(PointerButton button, ModifierSet held,
                                              const ItemFacts& item,
                                              const std::vector<InputBinding>& bindings);
};

} // namespace vorlane

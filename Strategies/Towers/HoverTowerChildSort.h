// Ordering a hover tower's children: one key per child (a number for the order by age, a name
// for the orders by name) and a fully determined permutation of their indices.
#pragma once

#include "Strategies/Towers/HoverTowerChildOrder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

class HoverTowerChildSort final {
public:
    HoverTowerChildSort() = delete;

    // One child's sort key: a number, possibly missing, or a text.
    class Key {
    public:
        static Key id(std::optional<std::uint64_t> number) {
            return Key(Value(std::in_place_index<0>, number));
        }
        static Key text(std::string name) {
            return Key(Value(std::in_place_index<1>, std::move(name)));
        }

        // The payload when the key is of that case.
        const std::optional<std::uint64_t>* asID() const { return std::get_if<0>(&value_); }
        const std::string* asText() const { return std::get_if<1>(&value_); }

        // Same case and equal payload; two missing numbers are equal.
        bool operator==(const Key&) const = default;

    private:
        using Value = std::variant<std::optional<std::uint64_t>, std::string>;
        explicit Key(Value value) : value_(std::move(value)) {}

        Value value_;
    };

    // A permutation of 0 ... keys.size() - 1, index i before j when key i sorts first:
    // - two numbers: a missing number after a present one whatever the direction, present
    //   numbers smaller first ascending and larger first descending;
    // - two texts: as a file manager orders names (letter case does not order, digit runs by
    //   value), reversed when descending;
    // - a number and a text compare equal.
    // Keys that compare equal keep their input order in both directions.
    static std::vector<std::size_t> sortedIndices(const std::vector<Key>& keys,
                                                  HoverTowerOrderDirection direction);
};

} // namespace vorlane

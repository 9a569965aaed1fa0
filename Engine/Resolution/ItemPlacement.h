// Where an item asks to sit inside its section: at a position, next to another item, pinned at
// an ordinal, or at either end. Its JSON form is unusual: payload cases are single-key objects
// ({"index": 3}, {"after": {"token": ...}}) and the two ends are bare strings ("start", "end").
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <utility>
#include <variant>

namespace vorlane {

class ItemPlacement {
public:
    struct Index {
        std::int64_t position;
        bool operator==(const Index&) const = default;
    };
    struct After {
        ItemIdentity identity;
        bool operator==(const After&) const = default;
    };
    struct Before {
        ItemIdentity identity;
        bool operator==(const Before&) const = default;
    };
    struct Pinned {
        std::int64_t ordinal;
        bool operator==(const Pinned&) const = default;
    };
    struct Start {
        bool operator==(const Start&) const = default;
    };
    struct End {
        bool operator==(const End&) const = default;
    };

    // The cases in declaration order.
    using Case = std::variant<Index, After, Before, Pinned, Start, End>;

    // A default placement is at the end.
    ItemPlacement() : case_(End{}) {}

    static ItemPlacement index(std::int64_t position) { return ItemPlacement(Index{position}); }
    static ItemPlacement after(ItemIdentity identity) {
        return ItemPlacement(After{std::move(identity)});
    }
    static ItemPlacement before(ItemIdentity identity) {
        return ItemPlacement(Before{std::move(identity)});
    }
    static ItemPlacement pinned(std::int64_t ordinal) { return ItemPlacement(Pinned{ordinal}); }
    static ItemPlacement start() { return ItemPlacement(Start{}); }
    static ItemPlacement end() { return ItemPlacement(End{}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    // The payload of case C, or nullptr for another case.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case and equal payload (identities compared as identities).
    bool operator==(const ItemPlacement&) const = default;

private:
    explicit ItemPlacement(Case value) : case_(std::move(value)) {}

    Case case_;
};

// Reading tries a bare string first ("start", "end"; any other string fails with
// dataCorrupted "unknown no-payload placement <text>"), then an object with exactly one of
// "index", "pinned", "after", "before" (other members do not count; none or several fail with
// dataCorrupted "a payload placement is a single-key object").
nlohmann::json toJson(const ItemPlacement& value);
void fromJson(const platform::JsonReader& reader, ItemPlacement& out);

} // namespace vorlane

// What owns one carried value of a configuration, and the outcome of matching the parts a file
// declares against this machine's parts.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValue.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

class SharedConfigResolution {
public:
    // Exactly one part binds the value's field.
    struct Part {
        std::string id;
        bool operator==(const Part&) const = default;
    };
    // The value is no setting; it passes through with its class.
    struct NonValue {
        SharedConfigNonValueClass valueClass;
        bool operator==(const NonValue&) const = default;
    };
    // Two or more parts bind the field: their ids in part order.
    struct Contested {
        std::vector<std::string> partIDs;
        bool operator==(const Contested&) const = default;
    };
    // No part of this machine binds the field.
    struct Unresolved {
        bool operator==(const Unresolved&) const = default;
    };
    using Case = std::variant<Part, NonValue, Contested, Unresolved>;

    static SharedConfigResolution part(std::string id) {
        return SharedConfigResolution(Part{std::move(id)});
    }
    static SharedConfigResolution nonValue(SharedConfigNonValueClass valueClass) {
        return SharedConfigResolution(NonValue{valueClass});
    }
    static SharedConfigResolution contested(std::vector<std::string> partIDs) {
        return SharedConfigResolution(Contested{std::move(partIDs)});
    }
    static SharedConfigResolution unresolved() { return SharedConfigResolution(Unresolved{}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // A part or a non-value class owns the value; contested and unresolved values have no owner.
    bool isResolved() const { return is<Part>() || is<NonValue>(); }

    bool operator==(const SharedConfigResolution&) const = default;

private:
    explicit SharedConfigResolution(Case value) : case_(std::move(value)) {}
    Case case_;
};

struct SharedConfigCoverage {
    std::string path;
    SharedConfigResolution resolution;

    bool operator==(const SharedConfigCoverage&) const = default;
};

struct SharedConfigPartResolution {
    // This machine's parts, with this machine's titles, in the declared order.
    std::vector<SharedConfigPart> resolved;
    // Declarations this machine has no part for, with the author's titles, in the declared order.
    std::vector<PresetCarriedPart> unresolved;

    bool operator==(const SharedConfigPartResolution&) const = default;
};

} // namespace vorlane

// The signature classifier's answer for one image: a classification, or a refusal of an image
// that must never be trusted at all.
#pragma once

#include "Engine/Trust/Classification.h"

#include <utility>
#include <variant>

namespace vorlane {

class SignatureVerdict {
public:
    struct Classified {
        Classification classification;
        bool operator==(const Classified&) const = default;
    };
    struct Refused {
        bool operator==(const Refused&) const = default;
    };

    // The cases in declaration order.
    using Case = std::variant<Classified, Refused>;

    static SignatureVerdict classified(Classification classification) {
        return SignatureVerdict(Classified{std::move(classification)});
    }
    static SignatureVerdict refused() { return SignatureVerdict(Refused{}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    // The payload of case C, or nullptr for another case.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Both refused, or both classified alike.
    bool operator==(const SignatureVerdict&) const = default;

private:
    explicit SignatureVerdict(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane

// What is known of the colours behind a mark: the darkest and lightest it shows, or nothing (it
// may be anything from black to white).
#pragma once

#include "Engine/Look/CodableColor.h"

#include <utility>
#include <variant>

namespace vorlane {

class BackdropReading {
public:
    struct Measured {
        CodableColor darkest;
        CodableColor lightest;
        bool operator==(const Measured&) const = default;
    };
    struct Indeterminate {
        bool operator==(const Indeterminate&) const = default;
    };

    using Case = std::variant<Measured, Indeterminate>;

    static BackdropReading measured(CodableColor darkest, CodableColor lightest) {
        return BackdropReading(Measured{darkest, lightest});
    }
    static BackdropReading indeterminate() { return BackdropReading(Indeterminate{}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const BackdropReading&) const = default;

private:
    explicit BackdropReading(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane

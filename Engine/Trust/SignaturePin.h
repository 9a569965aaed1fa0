// What a user's consent to an untrusted extension was given for: the team that signed it, or
// the exact image when it carried no trusted signature.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class SignaturePin {
public:
    struct Signed {
        std::string teamID;
        bool operator==(const Signed&) const = default;
    };
    struct Unsigned {
        std::string imageDigest;
        bool operator==(const Unsigned&) const = default;
    };

    // The cases in declaration order.
    using Case = std::variant<Signed, Unsigned>;

    static SignaturePin signedBy(std::string teamID) {
        return SignaturePin(Signed{std::move(teamID)});
    }
    static SignaturePin unsignedImage(std::string imageDigest) {
        return SignaturePin(Unsigned{std::move(imageDigest)});
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    // The payload of case C, or nullptr for another case.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    bool operator==(const SignaturePin&) const = default;

private:
    explicit SignaturePin(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane

// The outcome of loading, disabling or deactivating an extension.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class ActivationStatus {
public:
    // Refused before activation; the message says why.
    struct FailedToLoad {
        std::string message;
        bool operator==(const FailedToLoad&) const = default;
    };
    // Activated; its contributions are live.
    struct Active {
        bool operator==(const Active&) const = default;
    };
    // Disabled by the user or deactivated.
    struct Inactive {
        bool operator==(const Inactive&) const = default;
    };
    // Activation threw or broke a contribution rule; everything it registered was withdrawn.
    struct CrashedOnActivate {
        bool operator==(const CrashedOnActivate&) const = default;
    };
    // The manifest has no English strings.
    struct MissingLocalization {
        bool operator==(const MissingLocalization&) const = default;
    };
    struct Quarantined {
        bool operator==(const Quarantined&) const = default;
    };
    // An untrusted image whose consent has not been given for its current digest.
    struct AwaitingConsent {
        bool operator==(const AwaitingConsent&) const = default;
    };

    using Case = std::variant<FailedToLoad, Active, Inactive, CrashedOnActivate,
                              MissingLocalization, Quarantined, AwaitingConsent>;

    static ActivationStatus failedToLoad(std::string message);
    static ActivationStatus active();
    static ActivationStatus inactive();
    static ActivationStatus crashedOnActivate();
    static ActivationStatus missingLocalization();
    static ActivationStatus quarantined();
    static ActivationStatus awaitingConsent();

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case, and for failedToLoad the same message.
    bool operator==(const ActivationStatus&) const = default;

    // For logs and test output: the case name, with the message of failedToLoad.
    std::string description() const;

private:
    explicit ActivationStatus(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane

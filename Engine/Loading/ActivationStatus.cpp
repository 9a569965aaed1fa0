// The outcomes of loading an extension.
#include "Engine/Loading/ActivationStatus.h"

namespace vorlane {

// Builds each outcome of a load as one alternative of a variant and turns an outcome into text.
// New outcomes are made through these static functions, as the constructor from a case is private.
// Only a failed load carries data, its message, which is moved into the status and shows up again
// in the description.
ActivationStatus ActivationStatus::failedToLoad(std::string message) {
    return ActivationStatus(FailedToLoad{std::move(message)});
}
ActivationStatus ActivationStatus::active() {
    return ActivationStatus(Active{});
}
ActivationStatus ActivationStatus::inactive() {
    return ActivationStatus(Inactive{});
}
ActivationStatus ActivationStatus::crashedOnActivate() {
    return ActivationStatus(CrashedOnActivate{});
}
ActivationStatus ActivationStatus::missingLocalization() {
    return ActivationStatus(MissingLocalization{});
}
ActivationStatus ActivationStatus::quarantined() {
    return ActivationStatus(Quarantined{});
}
ActivationStatus ActivationStatus::awaitingConsent() {
    return ActivationStatus(AwaitingConsent{});
}

std::string ActivationStatus::description() const {
    struct Describe {
        std::string operator()(const FailedToLoad& c) const {
            return "failedToLoad(" + c.message + ")";
        }
        std::string operator()(const Active&) const { return "active"; }
        std::string operator()(const Inactive&) const { return "inactive"; }
        std::string operator()(const CrashedOnActivate&) const { return "crashedOnActivate"; }
        std::string operator()(const MissingLocalization&) const { return "missingLocalization"; }
        std::string operator()(const Quarantined&) const { return "quarantined"; }
        std::string operator()(const AwaitingConsent&) const { return "awaitingConsent"; }
    };
    // The alternative held picks the overload, and one added to the variant without an overload in
    // Describe stops the build. A failed load with the message "too old" reads "failedToLoad(too
    // old)".
    return std::visit(Describe{}, case_);
}

} // namespace vorlane

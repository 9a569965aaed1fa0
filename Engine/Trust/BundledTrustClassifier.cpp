// The program's signature-based trust classifier.
#include "Engine/Trust/BundledTrustClassifier.h"

#include "Engine/Extensions/Identity.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane {

// Classifies a candidate in steps that can each end the decision: a missing image, unreadable
// facts, then the verdict of the signature rules. Both failing steps share one untrusted value.
// The reader is checked at construction because classification dereferences it without a test.
BundledTrustClassifier::BundledTrustClassifier(std::shared_ptr<const SignatureReader> reader)
    : classifier_{std::string(Identity::hostTeamID)}, reader_(std::move(reader)) {
    if (!reader_) {
        throw std::invalid_argument("BundledTrustClassifier: null signature reader");
    }
}

Classification BundledTrustClassifier::classify(const ExtensionCandidate& candidate) const {
    const Classification untrusted{TrustClass::classC, ExecutionMode::xpcRunner, ""};
    if (!candidate.imageURL) {
        return Classification{TrustClass::classA, ExecutionMode::inProcess, classifier_.hostTeamID};
    }
    const auto facts = reader_->readFacts(*candidate.imageURL);
    if (!facts) {
        return untrusted;
    }
    const SignatureVerdict verdict = classifier_.verdict(*facts);
    // The cast gives null for any other kind of verdict, which then falls through to the untrusted
    // result.
    if (const auto* classified = verdict.as<SignatureVerdict::Classified>()) {
        return classified->classification;
    }
    return untrusted;
}

} // namespace vorlane

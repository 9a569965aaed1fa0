// The verdict table of signature facts.
#include "Engine/Trust/SignatureClassifier.h"

namespace vorlane {

SignatureVerdict SignatureClassifier::verdict(const SignatureFacts& facts) const {
    // False as well when the image names no team, since the optional is tested before it is read.
    // Both the valid and the invalid branch need the answer.
    const bool hostTeam = facts.teamID && *facts.teamID == hostTeamID;
    if (facts.isValid) {
        if (!facts.teamID) {
            return SignatureVerdict::classified(
                Classification{TrustClass::classB, ExecutionMode::xpcRunner, ""});
        }
        if (hostTeam) {
            return SignatureVerdict::classified(
                Classification{TrustClass::classA, ExecutionMode::inProcess, hostTeamID});
        }
        return SignatureVerdict::classified(
            Classification{TrustClass::classB, ExecutionMode::xpcRunner, *facts.teamID});
    }
    // Other invalid images go on to class C below, where the team they name is dropped because
    // nothing vouches for it.
    if (hostTeam) {
        return SignatureVerdict::refused();
    }
    return SignatureVerdict::classified(
        Classification{TrustClass::classC, ExecutionMode::xpcRunner, ""});
}

SignatureVerdict SignatureClassifier::verdict(const ExtensionCandidate& candidate,
                                              const SignatureReader& reader) const {
    if (!candidate.imageURL) {
        return SignatureVerdict::classified(
            Classification{TrustClass::classA, ExecutionMode::inProcess, hostTeamID});
    }
    const auto facts = reader.readFacts(*candidate.imageURL);
    if (!facts) {
        // Unreadable is stricter than invalid: an image with a broken signature can still get
        // class C, while one whose facts cannot be read gets no classification.
        return SignatureVerdict::refused();
    }
    return verdict(*facts);
}

} // namespace vorlane

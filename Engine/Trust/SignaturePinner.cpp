// The pin decision.
#include "Engine/Trust/SignaturePinner.h"

namespace vorlane::SignaturePinner {

PinDecision decision(const std::optional<SignaturePin>& pinned, const SignatureFacts& current,
                     TrustClass trustClass) {
    if (!pinned) {
        return PinDecision::needsFirstConsent;
    }
    if (const auto* pin = pinned->as<SignaturePin::Signed>()) {
        // The class is tested along with the team because an invalid image can still name one: the
        // classifier puts it in class C, yet teamID stays filled in the facts.
        if (trustClass == TrustClass::classC || !current.teamID) {
            return PinDecision::reSurfaceConsent;
        }
        return *current.teamID == pin->teamID ? PinDecision::continueSilently
                                              : PinDecision::reSurfaceConsent;
    }
    // With the signed case handled above, only this one is left, so the pointer is dereferenced
    // unchecked; a third case would need its own branch first.
    const auto& pin = *pinned->as<SignaturePin::Unsigned>();
    if (trustClass != TrustClass::classC || !current.imageHash) {
        return PinDecision::reSurfaceConsent;
    }
    return *current.imageHash == pin.imageDigest ? PinDecision::continueSilently
                                                 : PinDecision::reSurfaceConsent;
}

} // namespace vorlane::SignaturePinner

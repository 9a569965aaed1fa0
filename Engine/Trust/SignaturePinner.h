// Whether an image that changed since the user consented may keep running silently or must ask
// again.
#pragma once

#include "Engine/Trust/Classification.h"
#include "Engine/Trust/SignatureFacts.h"
#include "Engine/Trust/SignaturePin.h"

#include <optional>

namespace vorlane {

enum class PinDecision {
    needsFirstConsent,
    continueSilently,
    reSurfaceConsent,
};

namespace SignaturePinner {

// No pin: first consent. A signed pin survives re-signing by the same team and any change of
// content, but not a loss of the team or a fall to class C. An unsigned pin survives only the
// identical image (same hash) still without a trusted signature. Texts compare exactly.
PinDecision decision(const std::optional<SignaturePin>& pinned, const SignatureFacts& current,
                     TrustClass trustClass);

} // namespace SignaturePinner

} // namespace vorlane

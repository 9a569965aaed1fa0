// The trust classifier interface.
#include "Engine/Extensions/TrustClassifier.h"

namespace vorlane {

TrustClassifier::~TrustClassifier() = default;

} // namespace vorlane

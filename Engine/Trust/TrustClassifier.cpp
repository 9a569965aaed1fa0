// The trust classifier interface.
#include "Engine/Trust/TrustClassifier.h"

namespace vorlane {

TrustClassifier::~TrustClassifier() = default;

} // namespace vorlane

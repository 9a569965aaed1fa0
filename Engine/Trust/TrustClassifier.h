// The interface the loader classifies candidates through.
#pragma once

#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Trust/Classification.h"

namespace vorlane {

class TrustClassifier {
public:
    virtual ~TrustClassifier();
    virtual Classification classify(const ExtensionCandidate& candidate) const = 0;
};

} // namespace vorlane

// The classifier the program uses: the signature rules with the host's own team, where every
// refused or unreadable image is treated as untrusted and so never runs in process.
#pragma once

#include "Engine/Trust/SignatureClassifier.h"
#include "Engine/Trust/SignatureReader.h"
#include "Engine/Trust/TrustClassifier.h"

#include <memory>

namespace vorlane {

// A value: copies share the reader.
class BundledTrustClassifier final : public TrustClassifier {
public:
    // Throws std::invalid_argument for a null reader.
    explicit BundledTrustClassifier(std::shared_ptr<const SignatureReader> reader);

    // No image: class A in process with the host's team. Unreadable facts or a refused verdict:
    // class C for the runner without a team. Otherwise the signature verdict's classification.
    Classification classify(const ExtensionCandidate& candidate) const override;

    const SignatureClassifier& classifier() const { return classifier_; }
    const std::shared_ptr<const SignatureReader>& reader() const { return reader_; }

private:
    SignatureClassifier classifier_;
    std::shared_ptr<const SignatureReader> reader_;
};

} // namespace vorlane

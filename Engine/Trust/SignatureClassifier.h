// The rules that turn signature facts into a trust class, with the host's own signing team as
// the one that earns in-process trust.
#pragma once

#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Trust/SignatureFacts.h"
#include "Engine/Trust/SignatureReader.h"
#include "Engine/Trust/SignatureVerdict.h"

#include <string>

namespace vorlane {

struct SignatureClassifier {
    // Team identifiers compare as exact strings.
    std::string hostTeamID;

    // Valid without a team, or of another team: class B for the runner. Valid of the host's
    // team: class A in process. Invalid naming the host's team: refused, since an image that
    // claims to be the host's own and is not must never be trusted. Any other invalid image:
    // class C for the runner, without a team.
    SignatureVerdict verdict(const SignatureFacts& facts) const;

    // A candidate without an image is the host's own: class A in process, without asking the
    // reader. Otherwise the verdict for the facts read at the image, refused when none can be
    // read.
    SignatureVerdict verdict(const ExtensionCandidate& candidate,
                             const SignatureReader& reader) const;

    bool operator==(const SignatureClassifier&) const = default;
};

} // namespace vorlane

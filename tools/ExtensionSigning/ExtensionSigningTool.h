// Signing extension images for Vorlane: key pairs for an anchor and for a team, the anchor's
// certificate that a team's key speaks for that team, and the detached signature file beside an
// image (Hosting/Trust/DetachedSignature.h). The command line (vorlane-extension-sign) is a thin
// entry over runExtensionSigningTool; tests run it in-process.
//
// An image certified for Vorlane's own team by the anchor the bar trusts (the setting
// "extensionTrustAnchor", Hosting/Trust/ExtensionTrustAnchor.h) runs inside the bar; one certified
// for another team runs in a runner process of its own.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vorlane::extension_signing {

// Runs one command line (without the program's name): keygen, certify, sign. Prints results to
// `out` and refusals to `err`; returns the exit status (0 done, 1 failed, 2 misuse).
int runExtensionSigningTool(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err);

} // namespace vorlane::extension_signing

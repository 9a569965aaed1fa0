// Decides whether an offered extension may run in the host process, activates it in a gated
// context, and withdraws every registration of an activation that fails or ends.
#pragma once

#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Extensions/ExtensionHostRegistries.h"
#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Loading/ActivationStatus.h"
#include "Engine/Loading/Rollback.h"
#include "Engine/Model/SemanticVersion.h"
#include "Engine/Trust/ConsentStore.h"
#include "Engine/Trust/QuarantineLedger.h"
#include "Engine/Trust/TrustClassifier.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {

// Main thread only. The program keeps one, with host version 1.0.0. It only reads the quarantine
// ledger; failed activations are not recorded as crashes.
class ExtensionLoader final {
public:
    // Throws std::invalid_argument when host, classifier or quarantine is null; the consent store
    // may be null.
    ExtensionLoader(std::shared_ptr<ExtensionHostRegistries> host,
                    std::shared_ptr<const TrustClassifier> classifier,
                    std::shared_ptr<QuarantineLedger> quarantine, SemanticVersion hostVersion,
                    std::shared_ptr<ConsentStore> consentStore = nullptr);

    ExtensionLoader(const ExtensionLoader&) = delete;
    ExtensionLoader& operator=(const ExtensionLoader&) = delete;

    // The first check that decides ends the load: quarantined; anything but class A in process
    // fails (an untrusted image whose consent is missing awaits consent instead); a host older
    // than the manifest requires fails; no English strings. A refused load leaves a live
    // activation of the same identifier in place. Past the checks a live activation is withdrawn
    // first, then the extension is built and activated; an activation that throws or breaks a
    // soft gate of its context or of a service proxy is withdrawn, last registration first, and
    // ends as crashedOnActivate. The outcome is recorded and returned; a candidate without an
    // image also has its manifest recorded.
    ActivationStatus load(const ExtensionCandidate& candidate);

    // Withdraws a live activation of the candidate's identifier (whether or not the user may
    // disable it) and records inactive; records the manifest of a candidate without an image.
    ActivationStatus recordDisabled(const ExtensionCandidate& candidate);

    // False, changing nothing, when the live activation's manifest does not let the user disable
    // it. Otherwise withdraws any live activation, records inactive and answers true.
    bool deactivate(const std::string& id);

    bool hasLiveContributions(const std::string& id) const;

    // The last outcome per identifier; never cleared.
    const std::map<std::string, ActivationStatus>& statuses() const { return statuses_; }
    // The manifests of candidates without an image that were loaded or disabled.
    const std::map<std::string, ExtensionManifest>& manifests() const { return manifests_; }

    const std::shared_ptr<ExtensionHostRegistries>& host() const { return host_; }
    // What every load is classified by.
    const std::shared_ptr<const TrustClassifier>& classifier() const { return classifier_; }
    const SemanticVersion& hostVersion() const { return hostVersion_; }

    // The two texts of a refused load.
    static std::string unsupportedModeMessage(const std::string& id);
    static std::string newerHostMessage(const std::string& id);

private:
    // The outcome of the checks, or nullopt when the candidate may activate.
    std::optional<ActivationStatus> refusal(const ExtensionCandidate& candidate) const;
    ActivationStatus activate(const ExtensionCandidate& candidate);
    void withdraw(const std::string& id);
    void record(const ExtensionCandidate& candidate, const ActivationStatus& status);

    std::shared_ptr<ExtensionHostRegistries> host_;
    std::shared_ptr<const TrustClassifier> classifier_;
    SemanticVersion hostVersion_;
    std::shared_ptr<QuarantineLedger> quarantine_;
    std::shared_ptr<ConsentStore> consentStore_;
    std::map<std::string, std::shared_ptr<Rollback>> active_;
    std::map<std::string, ActivationStatus> statuses_;
    std::map<std::string, ExtensionManifest> manifests_;
};

} // namespace vorlane

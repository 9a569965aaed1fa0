// The extension loader: checks, activation in a gated context, and rollback.
#include "Engine/Loading/ExtensionLoader.h"

#include "Engine/Extensions/Extension.h"
#include "Engine/Loading/LoadedContext.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

// Planted: switching the trash unit off marks it inactive but leaves its contributions in place;
// the second, any extension switched off reports so and leaves its contributions.
bool disableKeepsContributions(const std::string& id) {
    return (id == "app.vorlane.trash" &&
            platform::plantedFault("disable-leaves-contributions-live")) ||
           platform::plantedFault("deactivate-leaves-every-contribution");
}

} // namespace

ExtensionLoader::ExtensionLoader(std::shared_ptr<ExtensionHostRegistries> host,
                                 std::shared_ptr<const TrustClassifier> classifier,
                                 std::shared_ptr<QuarantineLedger> quarantine,
                                 SemanticVersion hostVersion,
                                 std::shared_ptr<ConsentStore> consentStore)
    : host_(std::move(host)), classifier_(std::move(classifier)), hostVersion_(hostVersion),
      quarantine_(std::move(quarantine)), consentStore_(std::move(consentStore)) {
    if (!host_ || !classifier_ || !quarantine_) {
        throw std::invalid_argument("ExtensionLoader: null host, classifier or quarantine ledger");
    }
}

std::string ExtensionLoader::unsupportedModeMessage(const std::string& id) {
    return "unsupported execution mode for " + id + ": only in-process Class A loads in this unit";
}

std::string ExtensionLoader::newerHostMessage(const std::string& id) {
    return "needs a newer host: " + id;
}

ActivationStatus ExtensionLoader::load(const ExtensionCandidate& candidate) {
    platform::assertMainThread("ExtensionLoader.load");
    auto refused = refusal(candidate);
    ActivationStatus status = refused ? std::move(*refused) : activate(candidate);
    record(candidate, status);
    return status;
}

std::optional<ActivationStatus>
ExtensionLoader::refusal(const ExtensionCandidate& candidate) const {
    const ExtensionManifest& manifest = candidate.manifest;
    const std::string& id = manifest.id;
    if (quarantine_->isQuarantined(id)) {
        return ActivationStatus::quarantined();
    }
    const Classification classification = classifier_->classify(candidate);
    switch (classification.trust) {
    case TrustClass::classA:
        if (classification.mode != ExecutionMode::inProcess) {
            return ActivationStatus::failedToLoad(unsupportedModeMessage(id));
        }
        break;
    case TrustClass::classB:
        return ActivationStatus::failedToLoad(unsupportedModeMessage(id));
    case TrustClass::classC:
        // Consent never lets an untrusted image into the process; it only tells the user
        // whether there is still something to agree to.
        if (consentStore_ && !consentStore_->hasConsent(id, candidate.imageDigest)) {
            return ActivationStatus::awaitingConsent();
        }
        return ActivationStatus::failedToLoad(unsupportedModeMessage(id));
    }
    if (hostVersion_ < manifest.minimumHostVersion) {
        return ActivationStatus::failedToLoad(newerHostMessage(id));
    }
    if (manifest.strings.en.empty()) {
        return ActivationStatus::missingLocalization();
    }
    return std::nullopt;
}

ActivationStatus ExtensionLoader::activate(const ExtensionCandidate& candidate) {
    const std::string& id = candidate.manifest.id;
    // A reload replaces the earlier instance: its registrations end before the new ones begin.
    withdraw(id);

    auto rollback = std::make_shared<Rollback>(candidate.manifest);
    auto context = LoadedContext::create(candidate.manifest, host_, rollback);
    try {
        std::shared_ptr<Extension> extension = candidate.make();
        if (!extension) {
            rollback->run();
            return ActivationStatus::crashedOnActivate();
        }
        extension->activate(context);
    } catch (const std::exception& error) {
        // The error is not the user's concern; the status says the activation failed, and the
        // debug log keeps why for whoever looks into it.
        platform::debugLog(
            [&] { return "extension \"" + id + "\" failed to activate: " + error.what(); });
        rollback->run();
        return ActivationStatus::crashedOnActivate();
    } catch (...) {
        platform::debugLog(
            [&] { return "extension \"" + id + "\" failed to activate: an unknown exception"; });
        rollback->run();
        return ActivationStatus::crashedOnActivate();
    }
    if (context->isViolated()) {
        rollback->run();
        return ActivationStatus::crashedOnActivate();
    }
    active_[id] = std::move(rollback);
    return ActivationStatus::active();
}

ActivationStatus ExtensionLoader::recordDisabled(const ExtensionCandidate& candidate) {
    platform::assertMainThread("ExtensionLoader.recordDisabled");
    if (!disableKeepsContributions(candidate.manifest.id)) {
        withdraw(candidate.manifest.id);
    }
    const ActivationStatus status = ActivationStatus::inactive();
    record(candidate, status);
    return status;
}

bool ExtensionLoader::deactivate(const std::string& id) {
    platform::assertMainThread("ExtensionLoader.deactivate");
    const auto live = active_.find(id);
    if (live != active_.end() && !live->second->manifest().userMayDisable) {
        return false;
    }
    if (!disableKeepsContributions(id)) {
        withdraw(id);
    }
    statuses_.insert_or_assign(id, ActivationStatus::inactive());
    return true;
}

bool ExtensionLoader::hasLiveContributions(const std::string& id) const {
    return active_.contains(id);
}

void ExtensionLoader::withdraw(const std::string& id) {
    const auto live = active_.find(id);
    if (live == active_.end()) {
        return;
    }
    // Out of the map before running, so a disposal that reaches the loader finds no live entry.
    std::shared_ptr<Rollback> rollback = std::move(live->second);
    active_.erase(live);
    rollback->run();
}

void ExtensionLoader::record(const ExtensionCandidate& candidate, const ActivationStatus& status) {
    const std::string& id = candidate.manifest.id;
    statuses_.insert_or_assign(id, status);
    if (!candidate.imageURL) {
        manifests_.insert_or_assign(id, candidate.manifest);
    }
}

} // namespace vorlane

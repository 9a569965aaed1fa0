// Discovery of extension images, their trust and loading, the settings verbs, and the loads of
// the built-in extensions.
#include "Hosting/Extensions/ExtensionScanner.h"

#include "Engine/Extensions/Extension.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/FolderWatch.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/SupportDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace vorlane {

namespace ExtensionDirectory {
namespace {

std::optional<std::filesystem::path>& overrideURL() {
    static std::optional<std::filesystem::path> url;
    return url;
}

} // namespace

std::optional<std::filesystem::path> testOverrideURL() {
    return overrideURL();
}

void setTestOverrideURL(std::optional<std::filesystem::path> url) {
    overrideURL() = std::move(url);
}

std::filesystem::path url() {
    if (const auto& url = overrideURL()) {
        return *url;
    }
    return platform::supportDirectory() / "Extensions";
}

std::vector<std::filesystem::path> discover(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            return {};
        }
    }
    std::vector<std::filesystem::path> images;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return {};
    }
    for (const auto& entry : entries) {
        const auto& path = entry.path();
        const std::string name = path.filename().string();
        if (name.empty() || name.front() == '.') {
            continue;
        }
        if (path.extension() == imageExtension) {
            images.push_back(path);
        }
    }
    return images;
}

} // namespace ExtensionDirectory

namespace {

// The planted fault of the source reload: an extension the user switched off is loaded again.
constexpr std::string_view reloadIgnoresDisableFault = "extension-reload-ignores-persisted-disable";

// Answers the facts it was made with, whatever image it is asked about: the one reading of an
// image's facts that its classification and digest both come from.
class ReadFacts final : public SignatureReader {
public:
    explicit ReadFacts(std::optional<SignatureFacts> facts) : facts_(std::move(facts)) {}
    std::optional<SignatureFacts> readFacts(const std::filesystem::path&) const override {
        return facts_;
    }

private:
    std::optional<SignatureFacts> facts_;
};

// The manifest a scan offers for an image it has not opened: no English strings, so the
// loader's localization gate refuses it before anything would be built.
ExtensionManifest stemManifest(const std::string& stem) {
    ExtensionManifest manifest;
    manifest.id = stem;
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    return manifest;
}

// A builder the loader's gates always refuse to reach; reaching it is a broken gate.
ExtensionCandidate::Make unreachable(const char* message) {
    return [message]() -> std::shared_ptr<Extension> {
        std::fputs(message, stderr);
        std::fputc('\n', stderr);
        std::abort();
    };
}

} // namespace

ExtensionScanner::ExtensionScanner(std::shared_ptr<ExtensionLoader> loader,
                                   std::shared_ptr<const TrustClassifier> classifier,
                                   std::shared_ptr<ExtensionState> state,
                                   std::shared_ptr<DigestAwareConsentStore> consentStore,
                                   std::filesystem::path directory,
                                   std::shared_ptr<const SignatureReader> signatureReader)
    : loader_(std::move(loader)), classifier_(std::move(classifier)), state_(std::move(state)),
      directory_(std::move(directory)), signatureReader_(std::move(signatureReader)),
      consentStore_(std::move(consentStore)) {
    if (!loader_ || !classifier_ || !state_ || !signatureReader_) {
        throw std::invalid_argument("ExtensionScanner: null collaborator");
    }
}

ExtensionScanner::~ExtensionScanner() {
    if (folderWatch_) {
        folderWatch_->dispose();
    }
    // Every extension an image supplied is withdrawn before its image closes.
    for (const auto& [id, image] : activeImages_) {
        (void)loader_->deactivate(id);
    }
    activeImages_.clear();
}

ActivationStatus ExtensionScanner::loadBundled(const ExtensionCandidate& candidate) {
    platform::assertMainThread("ExtensionScanner.loadBundled");
    if (state_->isEnabled(candidate.manifest.id) ||
        platform::plantedFault(reloadIgnoresDisableFault)) {
        return loader_->load(candidate);
    }
    return loader_->recordDisabled(candidate);
}

void ExtensionScanner::registerBundledLifecycleHooks(const std::string& id,
                                                     std::function<void()> onWithdraw,
                                                     std::function<void()> onRestore) {
    withdrawalHooks_[id] = std::move(onWithdraw);
    restorationHooks_[id] = std::move(onRestore);
}

void ExtensionScanner::record(const std::string& key, Facts facts) {
    if (!discovered_.contains(key)) {
        discoveredOrder_.push_back(key);
    }
    discovered_[key] = std::move(facts);
}

void ExtensionScanner::scan() {
    platform::assertMainThread("ExtensionScanner.scan");
    awaitingConsent_.clear();
    discovered_.clear();
    discoveredOrder_.clear();
    const auto images = ExtensionDirectory::discover(directory_);
    lastListing_ = listing(images);
    for (const auto& image : images) {
        scanImage(image);
        logFinding(image);
    }
}

std::vector<ExtensionScanner::Listed>
ExtensionScanner::listing(const std::vector<std::filesystem::path>& images) {
    std::vector<Listed> listed;
    for (const auto& image : images) {
        std::error_code error;
        Listed entry{image, std::filesystem::file_size(image, error), {}};
        if (error) {
            entry.size = 0;
        }
        entry.changed = std::filesystem::last_write_time(image, error);
        listed.push_back(std::move(entry));
    }
    return listed;
}

void ExtensionScanner::watchFolder() {
    platform::assertMainThread("ExtensionScanner.watchFolder");
    if (folderWatch_) {
        return;
    }
    const std::weak_ptr<ExtensionScanner> weak = weak_from_this();
    if (weak.expired()) {
        return;
    }
    folderWatch_ = platform::watchFolders({directory_.string()}, [weak] {
        const auto scanner = weak.lock();
        if (!scanner) {
            return;
        }
        // A notice may tell of nothing the scan would see (a file being written, then closed):
        // the folder is scanned again only when its images differ from the last scan's.
        if (listing(ExtensionDirectory::discover(scanner->directory_)) == scanner->lastListing_) {
            return;
        }
        platform::debugLog("extensions folder: changed, scanning it again");
        scanner->scan();
        if (scanner->folderChangeObserver_) {
            scanner->folderChangeObserver_();
        }
    });
}

void ExtensionScanner::logFinding(const std::filesystem::path& image) const {
    // The row the image gave: the last key recorded for it (an extension's own id, else its
    // file stem).
    const std::string* key = nullptr;
    for (const auto& candidate : discoveredOrder_) {
        const auto facts = discovered_.find(candidate);
        if (facts != discovered_.end() && facts->second.imageURL == image) {
            key = &candidate;
        }
    }
    if (key == nullptr) {
        return;
    }
    platform::debugLog([&] {
        const Facts& facts = discovered_.at(*key);
        std::string line = "extensions folder: " + image.filename().string() + " is listed as " +
                           facts.name + ", " +
                           label(trustBadge(facts.trust, facts.signatureFails)) + ", ";
        // A runner answers later, and says then whether the image loaded.
        if (runners_ && runners_->status(*key)) {
            return line + "handed to a runner of its own";
        }
        const ActivationStatus status = listedStatus(*key);
        line += label(facts.holdsNoExtension ? ExtensionStateChip::notAnExtension
                                             : stateChip(status, state_->isEnabled(*key)));
        if (const auto* failed = status.as<ActivationStatus::FailedToLoad>();
            failed && !failed->message.empty()) {
            line += ": " + failed->message;
        }
        return line;
    });
}

ExtensionScanner::Examination ExtensionScanner::examine(const ExtensionCandidate& probe) const {
    const std::filesystem::path& image = *probe.imageURL;
    // The program's classifier: its reader is asked once, and both the class and the digest come
    // from that answer, so the image opened later is held to the bytes that were classified.
    if (const auto* bundled = dynamic_cast<const BundledTrustClassifier*>(classifier_.get())) {
        auto facts = bundled->reader()->readFacts(image);
        std::optional<std::string> digest = facts ? facts->imageHash : std::nullopt;
        const bool fails = facts && facts->isSigned && !facts->isValid;
        const BundledTrustClassifier once(std::make_shared<const ReadFacts>(std::move(facts)));
        return Examination{once.classify(probe), std::move(digest), fails};
    }
    // Another classifier reads whatever it reads; the digest is this scanner's reader's.
    Examination examination{classifier_->classify(probe), std::nullopt};
    if (const auto facts = signatureReader_->readFacts(image)) {
        examination.digest = facts->imageHash;
        examination.signatureFails = facts->isSigned && !facts->isValid;
    }
    return examination;
}

void ExtensionScanner::scanImage(const std::filesystem::path& image) {
    const std::string stem = image.stem().string();
    const ExtensionCandidate probe(stemManifest(stem),
                                   unreachable("probe candidate: make() must never be called"),
                                   image, std::nullopt);
    const Examination examination = examine(probe);
    const Classification& classification = examination.classification;
    Facts stemFacts{stem, classification.trust, image, std::nullopt, true};
    // Only an image the classifier did not trust can carry a signature that fails.
    stemFacts.signatureFails =
        classification.trust == TrustClass::classC && examination.signatureFails;
    switch (classification.trust) {
    case TrustClass::classA:
        if (classification.mode == ExecutionMode::xpcRunner) {
            record(stem, stemFacts);
            (void)loader_->load(probe);
            return;
        }
        if (const auto known = state_->lastKnownManifestID(image);
            known && !state_->isEnabled(*known)) {
            record(*known, stemFacts);
            (void)loader_->deactivate(*known);
            return;
        }
        loadInProcess(image, examination.digest);
        return;
    case TrustClass::classB:
        record(stem, stemFacts);
        hostInRunner(stem, image, examination.digest);
        return;
    case TrustClass::classC: {
        record(stem, stemFacts);
        const std::optional<std::string>& digest = examination.digest;
        const ExtensionCandidate gated(
            stemManifest(stem),
            unreachable("class C candidate: make() is gated by the consent and mode gates"), image,
            digest);
        const ActivationStatus status = loader_->load(gated);
        if (status == ActivationStatus::awaitingConsent()) {
            awaitingConsent_.push_back(PendingConsent{stem, stem, digest});
        } else if (status ==
                   ActivationStatus::failedToLoad(ExtensionLoader::unsupportedModeMessage(stem))) {
            // Past the quarantine and consent gates: it may run, only not inside the bar.
            hostInRunner(stem, image, digest);
        }
        return;
    }
    }
}

void ExtensionScanner::loadInProcess(const std::filesystem::path& image,
                                     const std::optional<std::string>& digest) {
    const std::string stem = image.stem().string();
    // A file changed since it was classified has another digest and is not opened.
    InProcessLoadFailure failure = InProcessLoadFailure::unreadable;
    auto loaded = InProcessImageLoader().load(image, digest, &failure);
    if (!loaded) {
        Facts facts{stem, TrustClass::classA, image, std::nullopt, true};
        // The row says what the file is: a library without the entry, or no library at all.
        facts.holdsNoExtension = failure == InProcessLoadFailure::notALibrary ||
                                 failure == InProcessLoadFailure::noEntry;
        record(stem, std::move(facts));
        const ExtensionCandidate failed(
            stemManifest(stem),
            unreachable("failed-load candidate: make() is guarded by the localization gate"), image,
            std::nullopt);
        (void)loader_->load(failed);
        return;
    }
    const ExtensionManifest manifest = loaded->instance()->manifest();
    const std::string& id = manifest.id;
    record(id, Facts{manifest.name.empty() ? stem : manifest.name, TrustClass::classA, image,
                     manifest.version, manifest.userMayDisable, manifest.summary});
    knownURLs_[id] = image;
    state_->recordManifestID(id, image);
    if (!state_->isEnabled(id)) {
        (void)loader_->deactivate(id);
        loaded->unload();
        return;
    }
    auto instance = loaded->instance();
    const ExtensionCandidate real(
        manifest, [instance] { return instance; }, image, std::nullopt);
    const ActivationStatus status = loader_->load(real);
    instance.reset();
    if (status == ActivationStatus::active()) {
        if (auto previous = activeImages_.find(id); previous != activeImages_.end()) {
            // The loader replaced the running instance with the new one: the old image's code
            // is no longer referenced.
            activeImages_.erase(previous);
        }
        activeImages_.emplace(id, std::move(loaded));
        return;
    }
    loaded->unload();
}

void ExtensionScanner::hostInRunner(const std::string& id, const std::filesystem::path& image,
                                    const std::optional<std::string>& digest) {
    if (runners_ && state_->isEnabled(id)) {
        runners_->host(id, image, digest);
    }
}

void ExtensionScanner::consent(const std::string& id) {
    platform::assertMainThread("ExtensionScanner.consent");
    if (!consentStore_) {
        return;
    }
    for (const auto& pending : awaitingConsent_) {
        if (pending.id != id) {
            continue;
        }
        if (pending.imageDigest) {
            consentStore_->grantConsent(id, *pending.imageDigest);
        } else {
            consentStore_->grantConsent(id);
        }
        scan();
        return;
    }
}

void ExtensionScanner::enable(const std::string& id) {
    platform::assertMainThread("ExtensionScanner.enable");
    state_->setEnabled(true, id);
    if (const auto hook = restorationHooks_.find(id); hook != restorationHooks_.end()) {
        if (hook->second) {
            hook->second();
        }
        return;
    }
    const auto known = knownURLs_.find(id);
    if (known == knownURLs_.end()) {
        // An image that does not run here goes to its runner again.
        if (const auto facts = discovered_.find(id);
            facts != discovered_.end() && facts->second.trust != TrustClass::classA) {
            scanImage(facts->second.imageURL);
        }
        return;
    }
    // The file may have changed since it was last opened: it is classified again, and opened only
    // if it still may run here, held to the bytes of this classification.
    const std::filesystem::path image = known->second;
    const ExtensionCandidate probe(stemManifest(image.stem().string()),
                                   unreachable("probe candidate: make() must never be called"),
                                   image, std::nullopt);
    const Examination examination = examine(probe);
    if (examination.classification.trust == TrustClass::classA &&
        examination.classification.mode == ExecutionMode::inProcess) {
        loadInProcess(image, examination.digest);
    }
}

bool ExtensionScanner::disable(const std::string& id) {
    platform::assertMainThread("ExtensionScanner.disable");
    if (!loader_->deactivate(id)) {
        return false;
    }
    state_->setEnabled(false, id);
    activeImages_.erase(id);
    if (runners_) {
        runners_->stop(id);
    }
    if (const auto hook = withdrawalHooks_.find(id);
        hook != withdrawalHooks_.end() && hook->second) {
        hook->second();
    }
    return true;
}

ActivationStatus ExtensionScanner::listedStatus(const std::string& id) const {
    if (runners_) {
        if (auto hosted = runners_->status(id)) {
            return std::move(*hosted);
        }
    }
    const auto recorded = loader_->statuses().find(id);
    ActivationStatus status =
        recorded == loader_->statuses().end() ? ActivationStatus::inactive() : recorded->second;
    // A failure recorded after the extension came up (a later refused load of the same id) does
    // not stop what is running; the row says what the user gets.
    const bool refused = status.is<ActivationStatus::CrashedOnActivate>() ||
                         status.is<ActivationStatus::MissingLocalization>() ||
                         status.is<ActivationStatus::FailedToLoad>();
    if (refused && loader_->hasLiveContributions(id)) {
        return ActivationStatus::active();
    }
    return status;
}

std::vector<InstalledExtension> ExtensionScanner::installedExtensions() const {
    platform::assertMainThread("ExtensionScanner.installedExtensions");
    std::vector<InstalledExtension> rows;
    for (const auto& key : discoveredOrder_) {
        const auto facts = discovered_.find(key);
        if (facts == discovered_.end()) {
            continue;
        }
        const Facts& found = facts->second;
        rows.push_back(InstalledExtension{key, found.name, found.version, found.trust,
                                          state_->isEnabled(key), found.userMayDisable,
                                          listedStatus(key), found.imageURL.string(), found.summary,
                                          found.signatureFails, found.holdsNoExtension});
    }
    // The loader keeps the built-in manifests ordered by identifier.
    for (const auto& [id, manifest] : loader_->manifests()) {
        if (discovered_.contains(id)) {
            continue;
        }
        rows.push_back(InstalledExtension{id, manifest.name, manifest.version, TrustClass::classA,
                                          state_->isEnabled(id), manifest.userMayDisable,
                                          listedStatus(id), std::nullopt, manifest.summary});
    }
    return rows;
}

bool ExtensionScanner::isInsideDirectory(const std::filesystem::path& image) const {
    const auto name = image.filename();
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    std::error_code error;
    const auto parent = std::filesystem::weakly_canonical(image.parent_path(), error);
    if (error) {
        return false;
    }
    const auto folder = std::filesystem::weakly_canonical(directory_, error);
    return !error && parent == folder;
}

void ExtensionScanner::remove(const std::string& id) {
    platform::assertMainThread("ExtensionScanner.remove");
    if (!disable(id)) {
        return;
    }
    knownURLs_.erase(id);
    const auto facts = discovered_.find(id);
    if (facts == discovered_.end()) {
        // A built-in extension, or one the last scan did not find: it only stays switched off.
        return;
    }
    const std::filesystem::path image = facts->second.imageURL;
    discovered_.erase(facts);
    std::erase(discoveredOrder_, id);
    if (!isInsideDirectory(image)) {
        platform::debugLog([&] {
            return "ExtensionScanner.remove: not deleting " + image.string() +
                   ", which is outside the extensions folder";
        });
        return;
    }
    // The entry itself goes (a folder so named with everything in it); a link is removed, never
    // followed. A failure leaves the image for the next scan to find again.
    std::error_code error;
    std::filesystem::remove_all(image, error);
    if (error) {
        platform::debugLog(
            [&] { return "ExtensionScanner.remove: " + image.string() + ": " + error.message(); });
    }
}

} // namespace vorlane

// Finds the extension images the user put into the extensions folder, decides how far each is
// trusted, loads those that may run in the program itself, lists every installed extension for the
// Extensions page and carries out that page's enable, disable, consent and remove verbs; it also
// loads the built-in extensions on the bar controller's behalf, honouring the user's choice, and
// keeps the actions that withdraw and restore a built-in feature.
#pragma once

#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Model/SemanticVersion.h"
#include "Engine/Trust/SignatureReader.h"
#include "Engine/Trust/TrustClassifier.h"
#include "Hosting/Extensions/ExtensionScanning.h"
#include "Hosting/Extensions/ExtensionState.h"
#include "Hosting/Extensions/InProcessImageLoader.h"
#include "Hosting/Extensions/InstalledExtension.h"
#include "Hosting/Extensions/RunnerHosting.h"
#include "Hosting/Trust/DigestAwareConsentStore.h"
#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

namespace ExtensionDirectory {

// The file extension of an extension image (a shared library).
inline constexpr std::string_view imageExtension = ".so";

// When set, replaces the folder; isolated launches point it at their scratch store.
std::optional<std::filesystem::path> testOverrideURL();
void setTestOverrideURL(std::optional<std::filesystem::path> url);
// The override, else "Extensions" in the support folder.
std::filesystem::path url();
// The images of the folder in listing order: entries named with the image extension (letter
// case counts; a folder so named too), hidden entries left out. A missing folder is created;
// one that cannot be created or listed gives nothing.
std::vector<std::filesystem::path> discover(const std::filesystem::path& folder);

} // namespace ExtensionDirectory

// An image waiting for the user's consent.
struct PendingConsent {
    std::string id;   // the image's file stem
    std::string name; // the same stem
    std::optional<std::string> imageDigest;

    bool operator==(const PendingConsent&) const = default;
};

// Main thread only; no locks. The loader, classifier, state and signature reader must outlive
// it; the consent store may be null.
class ExtensionScanner final : public ExtensionScanning,
                               public std::enable_shared_from_this<ExtensionScanner> {
public:
    ExtensionScanner(std::shared_ptr<ExtensionLoader> loader,
                     std::shared_ptr<const TrustClassifier> classifier,
                     std::shared_ptr<ExtensionState> state,
                     std::shared_ptr<DigestAwareConsentStore> consentStore,
                     std::filesystem::path directory,
                     std::shared_ptr<const SignatureReader> signatureReader);
    ~ExtensionScanner() override;
    ExtensionScanner(const ExtensionScanner&) = delete;
    ExtensionScanner& operator=(const ExtensionScanner&) = delete;

    // Where enabled images that may not run inside the bar (class B, and class C once consented
    // to) go; without one they are only listed.
    void setRunnerHosting(std::shared_ptr<RunnerHosting> runners) { runners_ = std::move(runners); }

    ActivationStatus loadBundled(const ExtensionCandidate& candidate) override;
    void registerBundledLifecycleHooks(const std::string& id, std::function<void()> onWithdraw,
                                       std::function<void()> onRestore) override;
    // Forgets the last discovery (loaded images, known images and hooks stay), then examines
    // every image of the folder in turn.
    void scan() override;
    // From now on, scans again whenever what the folder holds changes (an image added, removed,
    // replaced or rewritten), then tells the observer; a scanner not owned by a shared pointer
    // does not watch. Where the system tells nothing of a folder's changes, nothing is watched.
    void watchFolder() override;
    // This scanner; none when no shared pointer owns it.
    std::shared_ptr<ExtensionScanner> folderScanner() override { return weak_from_this().lock(); }
    // Called after each scan a change of the folder brought.
    void setFolderChangeObserver(std::function<void()> observer) {
        folderChangeObserver_ = std::move(observer);
    }

    // The extensions of the last discovery in its order, then the built-in extensions the loader
    // knows by identifier (a discovered one of the same identifier hides the built-in). A failure
    // recorded for an extension whose contributions are live shows as active.
    std::vector<InstalledExtension> installedExtensions() const;

    // Grants consent to a pending image (pinned to its digest when it has one), then scans.
    void consent(const std::string& id);
    // Stores the choice, then runs the restore action, or else opens the image last known for
    // the identifier again, if it is still classified to run in process (as it is now).
    void enable(const std::string& id);
    // False, changing nothing, when the loader refuses (the extension may not be switched off).
    // Otherwise stores the choice, closes its image and runs the withdraw action.
    bool disable(const std::string& id);
    // Disables the extension; when that is allowed and it was discovered by the last scan, also
    // forgets it and deletes its image, but only an entry standing directly in the extensions
    // folder. A built-in extension is only disabled. Its consent, digest pin, quarantine record
    // and enabled choice (now off) stay.
    void remove(const std::string& id);

    const std::vector<PendingConsent>& awaitingConsent() const { return awaitingConsent_; }
    // The identifiers (manifest identifiers, or file stems) of the last discovery, in order.
    const std::vector<std::string>& discoveredOrder() const { return discoveredOrder_; }
    bool hasActiveImage(const std::string& id) const { return activeImages_.contains(id); }

private:
    struct Facts {
        std::string name;
        TrustClass trust = TrustClass::classC;
        std::filesystem::path imageURL;
        std::optional<SemanticVersion> version;
        bool userMayDisable = true;
        std::string summary;
        bool signatureFails = false;
        bool holdsNoExtension = false;
    };
    // A classification and the image digest it was made on (absent when the facts had none), and
    // whether the image is signed with a signature that does not verify.
    struct Examination {
        Classification classification;
        std::optional<std::string> digest;
        bool signatureFails = false;
    };

    void record(const std::string& key, Facts facts);
    Examination examine(const ExtensionCandidate& probe) const;
    void scanImage(const std::filesystem::path& image);
    // One debug line per image a scan examined: the row it gave, its trust and its state.
    void logFinding(const std::filesystem::path& image) const;
    void loadInProcess(const std::filesystem::path& image,
                       const std::optional<std::string>& digest);
    void hostInRunner(const std::string& id, const std::filesystem::path& image,
                      const std::optional<std::string>& digest);
    ActivationStatus listedStatus(const std::string& id) const;
    bool isInsideDirectory(const std::filesystem::path& image) const;

    std::shared_ptr<ExtensionLoader> loader_;
    std::shared_ptr<const TrustClassifier> classifier_;
    std::shared_ptr<ExtensionState> state_;
    std::filesystem::path directory_;
    std::shared_ptr<const SignatureReader> signatureReader_;
    std::shared_ptr<DigestAwareConsentStore> consentStore_;
    std::shared_ptr<RunnerHosting> runners_;
    std::map<std::string, std::unique_ptr<LoadedInProcessImage>> activeImages_;
    std::map<std::string, std::filesystem::path> knownURLs_;
    std::vector<PendingConsent> awaitingConsent_;
    std::map<std::string, Facts> discovered_;
    std::vector<std::string> discoveredOrder_;
    std::map<std::string, std::function<void()>> withdrawalHooks_;
    std::map<std::string, std::function<void()>> restorationHooks_;
    // What the folder held at the last scan: each image with its size and change time.
    struct Listed {
        std::filesystem::path image;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed;
        bool operator==(const Listed&) const = default;
    };
    static std::vector<Listed> listing(const std::vector<std::filesystem::path>& images);
    std::vector<Listed> lastListing_;
    std::shared_ptr<platform::Disposable> folderWatch_;
    std::function<void()> folderChangeObserver_;
};

} // namespace vorlane

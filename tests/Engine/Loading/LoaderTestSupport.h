// A small host for loader tests: a resolution host whose source registry journals every
// withdrawal, a classifier answering a fixed classification, extensions scripted by a lambda,
// and a per-extension service whose proxies register into a shared list.
#pragma once

#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionHostRegistries.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Extensions/PerExtensionGating.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Resolution/ResolutionHosting.h"
#include "Engine/Trust/InMemoryConsentStore.h"
#include "Engine/Trust/InMemoryQuarantineStore.h"
#include "tests/Support/RecordingResolutionHost.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

// Readable statuses in failure messages.
inline void PrintTo(const ActivationStatus& status, std::ostream* out) {
    *out << status.description();
}

} // namespace vorlane

namespace vorlane::testing {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Runs `onDispose` on the first dispose only.
class JournalToken final : public platform::Disposable {
public:
    explicit JournalToken(std::function<void()> onDispose) : onDispose_(std::move(onDispose)) {}
    void dispose() override {
        // The callback is taken out of the member before it runs, so a second dispose, even one
        // made from inside the callback, finds nothing to do. Dropping the token without disposing
        // it runs nothing.
        if (auto run = std::exchange(onDispose_, nullptr)) {
            run();
        }
    }

private:
    std::function<void()> onDispose_;
};

// A source that has an identity but no content, enough for tests of registration and withdrawal.
class NamedSource final : public ItemSource {
public:
    explicit NamedSource(std::string id) : id_(std::move(id)) {}
    std::string id() const override { return id_; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        // co_return makes this a coroutine, so the empty list arrives through the task like the
        // result of a real source.
        co_return std::vector<SourceItem>{};
    }

private:
    std::string id_;
};

class JournalSourceRegistry final : public SourceRegistration {
public:
    explicit JournalSourceRegistry(Journal journal) : journal_(std::move(journal)) {}

    std::shared_ptr<platform::Disposable>
    registerSource(std::shared_ptr<ItemSource> source) override {
        // The id is copied once and used for the check, the live list and the later withdrawal.
        // The registry does not keep the source itself.
        const std::string id = source->id();
        if (std::ranges::find(live, id) != live.end()) {
            // Thrown before anything is recorded, so a refused duplicate leaves the live list and
            // the journal untouched.
            throw ExtensionError::duplicateSourceID(id);
        }
        live.push_back(id);
        // The token holds a plain pointer to this registry, which must therefore still exist when
        // the token is disposed. Because ids in live are unique, erasing by value removes just
        // this registration.
        return std::make_shared<JournalToken>([this, id] {
            std::erase(live, id);
            journal_->push_back("source:" + id);
        });
    }
    // Signals are recorded as they come, without checking that the source is live.
    void signal(const std::string& sourceID) override { signals.push_back(sourceID); }

    std::vector<std::string> live;
    std::vector<std::string> signals;

private:
    Journal journal_;
};

using JournalResolutionHost = test_support::RecordingResolutionHost<JournalSourceRegistry>;

class FixedClassifier final : public TrustClassifier {
public:
    // The candidate is ignored. A test changes the outcome by assigning to the public answer
    // before the classifier is asked.
    Classification classify(const ExtensionCandidate&) const override { return answer; }
    Classification answer{TrustClass::classA, ExecutionMode::inProcess,
                          std::string(Identity::hostTeamID)};
};

class ScriptedExtension final : public Extension {
public:
    using Body = std::function<void(const std::shared_ptr<ExtensionContext>&)>;
    ScriptedExtension(ExtensionManifest manifest, Body body)
        : manifest_(std::move(manifest)), body_(std::move(body)) {}
    const ExtensionManifest& manifest() const override { return manifest_; }
    // The body runs synchronously with the loader's own context pointer, so an exception thrown by
    // the body leaves activate unchanged; that is how a test scripts a failing activation.
    void activate(std::shared_ptr<ExtensionContext> context) override { body_(context); }

private:
    ExtensionManifest manifest_;
    Body body_;
};

// A shared list that per-extension proxies register labels into. Each proxy admits labels only
// while open; `violate()` marks its gate as a proxy does when its extension oversteps.
class ListingService final : public HostService, public PerExtensionGating {
public:
    class Proxy final : public HostService, public ServiceGateReading {
    public:
        // The proxy keeps a reference to the service, which has to outlive both the proxy and the
        // tokens it hands out.
        Proxy(ListingService& owner, std::string extensionID)
            : owner_(owner), extensionID_(std::move(extensionID)) {}

        std::shared_ptr<platform::Disposable> add(const std::string& label) {
            // A call after closing counts as a violation. It still returns a token that does
            // nothing, so the caller can dispose the result without a null check.
            if (!open_) {
                violated_ = true;
                return std::make_shared<platform::NullDisposable>();
            }
            owner_.live.push_back(label);
            auto token =
                std::make_shared<JournalToken>([this, label] { std::erase(owner_.live, label); });
            // The proxy keeps its own share of the token so that endAll can end registrations the
            // extension still holds or has dropped. Whichever side disposes first wins, as the
            // token runs only once.
            kept_.push_back(token);
            return token;
        }
        void violate() { violated_ = true; }
        bool gateViolated() const override { return violated_; }

        // What the context keeps: closes the proxy and ends what it registered, newest first.
        void endAll() {
            // Closed before the tokens are disposed, so a registration attempted during the
            // teardown is refused instead of being added to the list under iteration. The journal
            // entry also comes first, and marks the start of the teardown.
            open_ = false;
            owner_.journal->push_back("proxy:" + extensionID_);
            for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
                (*it)->dispose();
            }
            kept_.clear();
        }

    private:
        ListingService& owner_;
        std::string extensionID_;
        bool open_ = true;
        bool violated_ = false;
        std::vector<std::shared_ptr<platform::Disposable>> kept_;
    };

    explicit ListingService(Journal journal_) : journal(std::move(journal_)) {}

    GatedServiceProxy gatedProxy(const ExtensionManifest& manifest) override {
        // One entry is added per request, so repeated ids show that a proxy was asked for again.
        askedFor.push_back(manifest.id);
        auto proxy = std::make_shared<Proxy>(*this, manifest.id);
        proxies.push_back(proxy);
        // The same proxy is passed twice because it is both the service and the reader of its
        // gate. The token's callback shares ownership of it, so the proxy is still there when the
        // token closes it.
        return GatedServiceProxy{proxy, proxy,
                                 std::make_shared<JournalToken>([proxy] { proxy->endAll(); })};
    }

    Journal journal;
    std::vector<std::string> live;
    std::vector<std::string> askedFor;
    // Keeps the proxies reachable after their extension has ended, so a test can call add or
    // violate on a closed one.
    std::vector<std::shared_ptr<Proxy>> proxies;
};

// The minimum host version equals the 1.0.0 that LoaderHarness gives its loader, so the manifest
// just meets it; a test of version refusal has to raise it.
inline ExtensionManifest makeManifest(std::string id, std::vector<ContributionKind> kinds) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    manifest.name = "Test";
    manifest.contributes = std::move(kinds);
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", "Test"}};
    return manifest;
}

// One loader with host version 1.0.0 over fresh registries.
struct LoaderHarness {
    // The default member initialisers have run by now, so journal, resolution, classifier, ledger
    // and consent exist. The rest is built in order of need: listing goes into host, and host goes
    // into the loader.
    LoaderHarness() {
        listing = std::make_shared<ListingService>(journal);
        host = ExtensionHostRegistries::forTesting(
            resolution, ChromeStrategyRegistry::create(),
            std::make_shared<ExpansionStrategyRegistry>(),
            std::make_shared<CommandRegistryHost>(std::string(Identity::hostNamespace)),
            std::make_shared<InputBindingUnionRegistry>(),
            std::make_shared<BarSurfaceBindingUnionRegistry>(),
            std::make_shared<GestureBindingUnionRegistry>(), {{"listing", listing}},
            std::make_shared<DeclaredSettingsPaneRegistry>(),
            std::make_shared<BadgeKindUnionRegistry>());
        // The loader shares the classifier, ledger and consent store with the harness, so a test
        // can set them up beforehand and read them afterwards.
        loader = std::make_unique<ExtensionLoader>(host, classifier, ledger,
                                                   SemanticVersion{1, 0, 0}, consent);
    }

    // A built-in candidate (no image) whose activation runs `body`; every build is journalled.
    ExtensionCandidate candidate(const ExtensionManifest& manifest, ScriptedExtension::Body body,
                                 bool withImage = false) {
        // A local copy of the shared pointer lets the factory below capture the journal without
        // capturing the harness, so the candidate can still build after the harness is gone.
        Journal log = journal;
        return ExtensionCandidate(
            manifest,
            [manifest, body, log] {
                // Written when the factory is called, not when the candidate is made, so the
                // journal shows whether and in what order the loader built extensions. With
                // withImage the candidate carries both a path and a digest, otherwise neither.
                log->push_back("make:" + manifest.id);
                return std::make_shared<ScriptedExtension>(manifest, body);
            },
            withImage ? std::optional<std::filesystem::path>("/ext/image.so") : std::nullopt,
            withImage ? std::optional<std::string>("digest-1") : std::nullopt);
    }

    // Must stay above resolution, whose initialiser uses it: members are initialised in the order
    // of declaration, and a later journal would be passed on uninitialised. The same holds for
    // quarantineStore and ledger.
    Journal journal = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<JournalResolutionHost> resolution =
        std::make_shared<JournalResolutionHost>(journal);
    std::shared_ptr<ListingService> listing;
    std::shared_ptr<ExtensionHostRegistries> host;
    std::shared_ptr<FixedClassifier> classifier = std::make_shared<FixedClassifier>();
    std::shared_ptr<InMemoryQuarantineStore> quarantineStore =
        std::make_shared<InMemoryQuarantineStore>();
    std::shared_ptr<QuarantineLedger> ledger =
        std::make_shared<QuarantineLedger>(3, quarantineStore);
    std::shared_ptr<InMemoryConsentStore> consent = std::make_shared<InMemoryConsentStore>();
    // Declared last and so destroyed first, while the harness still holds the registries and
    // stores the loader works with.
    std::unique_ptr<ExtensionLoader> loader;
};

} // namespace vorlane::testing

// Extensions in runner processes: their isolated sources, supervised calls, set-up, deaths and
// quarantine.
#include "Hosting/Extensions/RunnerExtensionHost.h"

#include "Engine/Contributions/ItemDecoration.h"
#include "Hosting/RunnerLink/IsolatedSource.h"
#include "Hosting/RunnerLink/LinkMessage.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane {

namespace {

// A runner's transport that tells the runner its image before anything else: the set-up is
// sent as soon as the runner is started, and every call waits for its answer, so a runner
// that could not load the image answers nothing.
class SetUpFirstTransport final : public RunnerTransport {
public:
    SetUpFirstTransport(std::shared_ptr<RunnerProcessTransport> base,
                        platform::TaskHandle<bool> setUp)
        : base_(std::move(base)), loaded_(setUp.completion()), setUp_(std::move(setUp)) {}

    platform::Task<std::vector<WireSourceItem>> pollItems(std::vector<OrderedItem> order) override {
        return poll(base_, loaded_, std::move(order));
    }
    platform::Task<CapabilityInvocationResult> invoke(CapabilityInvocation invocation) override {
        return call(base_, loaded_, std::move(invocation));
    }
    platform::Task<std::vector<std::string>> decorationIDs() override {
        return listDecorations(base_, loaded_);
    }
    platform::Task<std::optional<WireDecorationResult>>
    decorate(DecorationRequest request) override {
        return decorateItem(base_, loaded_, std::move(request));
    }

private:
    static platform::Task<std::vector<std::string>>
    listDecorations(std::shared_ptr<RunnerProcessTransport> base,
                    platform::TaskCompletion<bool> loaded) {
        const bool setUp = co_await loaded;
        std::vector<std::string> ids;
        if (setUp) {
            ids = co_await base->decorationIDs();
        }
        co_return ids;
    }
    static platform::Task<std::optional<WireDecorationResult>>
    decorateItem(std::shared_ptr<RunnerProcessTransport> base,
                 platform::TaskCompletion<bool> loaded, DecorationRequest request) {
        const bool setUp = co_await loaded;
        std::optional<WireDecorationResult> result;
        if (setUp) {
            result = co_await base->decorate(std::move(request));
        }
        co_return result;
    }

    static platform::Task<std::vector<WireSourceItem>>
    poll(std::shared_ptr<RunnerProcessTransport> base, platform::TaskCompletion<bool> loaded,
         std::vector<OrderedItem> order) {
        const bool setUp = co_await loaded;
        std::vector<WireSourceItem> items;
        if (setUp) {
            items = co_await base->pollItems(std::move(order));
        }
        co_return items;
    }
    static platform::Task<CapabilityInvocationResult>
    call(std::shared_ptr<RunnerProcessTransport> base, platform::TaskCompletion<bool> loaded,
         CapabilityInvocation invocation) {
        const bool setUp = co_await loaded;
        if (!setUp) {
            co_return CapabilityInvocationResult::absent();
        }
        auto result = co_await base->invoke(std::move(invocation));
        co_return result;
    }

    std::shared_ptr<RunnerProcessTransport> base_;
    platform::TaskCompletion<bool> loaded_;
    platform::TaskHandle<bool> setUp_;
};

} // namespace

// Starts a runner through the program's process factory and sets it up with the image of the
// extension it is for.
class RunnerExtensionHost::SettingUpFactory final : public RunnerTransportFactory {
public:
    explicit SettingUpFactory(std::weak_ptr<RunnerExtensionHost> host) : host_(std::move(host)) {}

    std::shared_ptr<RunnerTransport> makeTransport(const std::string& id) override {
        const auto host = host_.lock();
        if (!host) {
            return nullptr;
        }
        const auto hosted = host->hosted_.find(id);
        if (hosted == host->hosted_.end()) {
            return nullptr;
        }
        auto base = host->processes_(id);
        if (!base) {
            return nullptr;
        }
        auto setUp = platform::spawn(*host->executor_, &RunnerExtensionHost::setUp, host_, base, id,
                                     hosted->second.sealed->sharedPath().string());
        return std::make_shared<SetUpFirstTransport>(std::move(base), std::move(setUp));
    }

private:
    std::weak_ptr<RunnerExtensionHost> host_;
};

// The transport an extension's isolated source holds: every call goes through the supervisor
// with a time-out of its own, and a call that fails that way answers the fallback.
class RunnerExtensionHost::SupervisedTransport final : public RunnerTransport {
public:
    SupervisedTransport(std::weak_ptr<RunnerExtensionHost> host, std::string id)
        : host_(std::move(host)), id_(std::move(id)) {}

    platform::Task<std::vector<WireSourceItem>> pollItems(std::vector<OrderedItem> order) override {
        return supervised<std::vector<WireSourceItem>>(
            host_, id_,
            [order](std::shared_ptr<RunnerTransport> transport) {
                return transport->pollItems(order);
            },
            {});
    }
    platform::Task<CapabilityInvocationResult> invoke(CapabilityInvocation invocation) override {
        return supervised<CapabilityInvocationResult>(
            host_, id_,
            [invocation](std::shared_ptr<RunnerTransport> transport) {
                return transport->invoke(invocation);
            },
            CapabilityInvocationResult::absent());
    }
    platform::Task<std::vector<std::string>> decorationIDs() override {
        return supervised<std::vector<std::string>>(
            host_, id_,
            [](std::shared_ptr<RunnerTransport> transport) { return transport->decorationIDs(); },
            {});
    }
    platform::Task<std::optional<WireDecorationResult>>
    decorate(DecorationRequest request) override {
        return supervised<std::optional<WireDecorationResult>>(
            host_, id_,
            [request](std::shared_ptr<RunnerTransport> transport) {
                return transport->decorate(request);
            },
            std::nullopt);
    }

private:
    template <class T>
    static platform::Task<T>
    supervised(std::weak_ptr<RunnerExtensionHost> weakHost, std::string id,
               std::function<platform::Task<T>(std::shared_ptr<RunnerTransport>)> body,
               T fallback) {
        const auto host = weakHost.lock();
        if (!host) {
            co_return fallback;
        }
        auto timeout = std::make_shared<SupervisedTimeout>();
        auto timer = host->executor_->schedule(callTimeout, [timeout] { timeout->fire(); });
        std::optional<T> answer;
        bool failed = false;
        try {
            answer = co_await host->supervisor_->call<T>(id, timeout, std::move(body));
        } catch (const SupervisedCallError&) {
            failed = true;
        }
        timer.cancel();
        if (failed) {
            // A runner that let a call time out may hang for good: it is ended, and the next
            // call starts another.
            if (host->ender_) {
                host->ender_(id);
            }
            host->checkQuarantine(id);
            co_return fallback;
        }
        co_return std::move(*answer);
    }

    std::weak_ptr<RunnerExtensionHost> host_;
    std::string id_;
};

// The bar's stand-in for the decorations of an extension in a runner. The bar applies
// decorations within a pass, while the runner answers later: what the runner made of an item is
// kept, keyed by what was asked, and a question not answered yet leaves the item as it is until
// the answer comes, which asks for the decorations to be applied again. The runner applies its
// decorations' own filters, so this one admits every item.
class RunnerExtensionHost::RunnerDecorations final : public ItemDecoration {
public:
    RunnerDecorations(std::string extensionID, std::shared_ptr<RunnerTransport> transport,
                      platform::Executor& executor, std::weak_ptr<ResolutionHosting> host)
        : state_(std::make_shared<State>()) {
        state_->id = decorationID(extensionID);
        state_->transport = std::move(transport);
        state_->executor = &executor;
        state_->host = std::move(host);
    }

    std::string id() const override { return state_->id; }
    ItemFilter filter() const override { return {}; }

    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override {
        const DecorationRequest request{attributes, facts};
        const auto key = keyOf(request);
        if (!key) {
            return attributes;
        }
        if (const auto known = state_->answers.find(*key); known != state_->answers.end()) {
            return known->second.attributes;
        }
        ask(*key, request);
        return attributes;
    }

    TextSet traits(const ItemFacts& facts) override {
        // The traits depend on the facts alone: any answer for these facts tells them.
        const DecorationRequest request{RenderAttributes{}, facts};
        const auto key = keyOf(ItemFactsKey{facts});
        if (!key) {
            return {};
        }
        if (const auto known = state_->traits.find(*key); known != state_->traits.end()) {
            return known->second;
        }
        if (const auto asked = keyOf(request)) {
            ask(*asked, request);
        }
        return {};
    }

private:
    // Answers kept before the oldest are let go: enough for every item of a full bar in a few
    // looks each.
    static constexpr std::size_t keptAnswers = 2048;

    struct ItemFactsKey {
        ItemFacts facts;
    };
    struct State {
        std::string id;
        std::shared_ptr<RunnerTransport> transport;
        platform::Executor* executor = nullptr;
        std::weak_ptr<ResolutionHosting> host;
        std::unordered_map<std::string, WireDecorationResult> answers;
        std::unordered_map<std::string, TextSet> traits;
        std::set<std::string> asking;
    };

    static std::optional<std::string> keyOf(const DecorationRequest& request) {
        const auto bytes = writeLinkRecord(request);
        return bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end()))
                     : std::nullopt;
    }
    static std::optional<std::string> keyOf(const ItemFactsKey& key) {
        const auto bytes = writeLinkRecord(key.facts);
        return bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end()))
                     : std::nullopt;
    }

    void ask(const std::string& key, const DecorationRequest& request) {
        if (!state_->asking.insert(key).second) {
            return;
        }
        platform::spawn(*state_->executor, &RunnerDecorations::answer, std::weak_ptr<State>(state_),
                        key, request)
            .detach();
    }

    static platform::Task<void> answer(std::weak_ptr<State> weak, std::string key,
                                       DecorationRequest request) {
        std::shared_ptr<RunnerTransport> transport;
        if (const auto state = weak.lock()) {
            transport = state->transport;
        }
        if (!transport) {
            co_return;
        }
        const auto facts = keyOf(ItemFactsKey{request.facts});
        const std::optional<WireDecorationResult> result =
            co_await transport->decorate(std::move(request));
        const auto state = weak.lock();
        if (!state) {
            co_return;
        }
        state->asking.erase(key);
        // No answer (the runner was lost or slow): the item stays as it is, and a later pass
        // asks again.
        if (!result) {
            co_return;
        }
        if (state->answers.size() >= keptAnswers) {
            state->answers.clear();
            state->traits.clear();
        }
        state->answers.insert_or_assign(key, *result);
        if (facts) {
            state->traits.insert_or_assign(*facts, result->traits);
        }
        if (const auto host = state->host.lock()) {
            host->invalidateDecoration(state->id);
        }
    }

    std::shared_ptr<State> state_;
};

std::shared_ptr<RunnerExtensionHost> RunnerExtensionHost::create(
    std::shared_ptr<QuarantineLedger> ledger, std::shared_ptr<SourceRegistration> sources,
    platform::Executor& executor, ProcessFactory processes, ProcessEnder ender) {
    auto host = std::make_shared<RunnerExtensionHost>(
        std::move(ledger), std::move(sources), executor, std::move(processes), std::move(ender));
    host->supervisor_ =
        std::make_shared<RunnerSupervisor>(host->ledger_, std::make_shared<SettingUpFactory>(host));
    return host;
}

RunnerExtensionHost::RunnerExtensionHost(std::shared_ptr<QuarantineLedger> ledger,
                                         std::shared_ptr<SourceRegistration> sources,
                                         platform::Executor& executor, ProcessFactory processes,
                                         ProcessEnder ender)
    : ledger_(std::move(ledger)), sources_(std::move(sources)), executor_(&executor),
      processes_(std::move(processes)), ender_(std::move(ender)) {
    if (!ledger_ || !sources_ || !processes_) {
        throw std::invalid_argument("RunnerExtensionHost: null ledger, registry or factory");
    }
}

RunnerExtensionHost::~RunnerExtensionHost() {
    for (auto& [id, hosted] : hosted_) {
        withdraw(hosted);
    }
}

void RunnerExtensionHost::withdraw(Hosted& hosted) {
    if (auto decorations = std::move(hosted.decorations)) {
        decorations->dispose();
    }
    if (auto registration = std::move(hosted.registration)) {
        registration->dispose();
    }
}

void RunnerExtensionHost::host(const std::string& id, const std::filesystem::path& image,
                               const std::optional<std::string>& digest) {
    platform::assertMainThread("RunnerExtensionHost.host");
    if (const auto found = hosted_.find(id); found != hosted_.end()) {
        if (found->second.registration) {
            sources_->signal(id);
        }
        return;
    }
    if (ledger_->isQuarantined(id)) {
        return;
    }
    Hosted hosted;
    hosted.image = image;
    hosted.status = ActivationStatus::active();
    hosted.sealed = platform::SealedImage::copy(image);
    if (!hosted.sealed || (digest && platform::sha256Hex(hosted.sealed->bytes()) != *digest)) {
        // Gone, unreadable, or changed since its trust was decided: nothing of it runs.
        hosted.status = ActivationStatus::failedToLoad("the image changed since it was checked: " +
                                                       image.filename().string());
        hosted_.insert_or_assign(id, std::move(hosted));
        notify(id);
        return;
    }
    hosted.transport = std::make_shared<SupervisedTransport>(weak_from_this(), id);
    auto source = std::make_shared<IsolatedSource>(id, false, hosted.transport);
    try {
        hosted.registration = sources_->registerSource(std::move(source));
    } catch (const std::exception& error) {
        // Another source already has this identifier: the extension cannot show its items.
        platform::debugLog([&] { return "RunnerExtensionHost.host: " + id + ": " + error.what(); });
        hosted.status = ActivationStatus::failedToLoad(error.what());
    }
    const bool registered = hosted.registration != nullptr;
    platform::debugLog([&] {
        return "RunnerExtensionHost.host: " + id + (registered ? " hosted" : " not hosted");
    });
    hosted_.insert_or_assign(id, std::move(hosted));
    if (registered) {
        sources_->signal(id);
    }
    notify(id);
}

void RunnerExtensionHost::stop(const std::string& id) {
    platform::assertMainThread("RunnerExtensionHost.stop");
    const auto found = hosted_.find(id);
    if (found == hosted_.end()) {
        return;
    }
    Hosted hosted = std::move(found->second);
    hosted_.erase(found);
    withdraw(hosted);
    if (ender_) {
        ender_(id);
    }
}

std::optional<ActivationStatus> RunnerExtensionHost::status(const std::string& id) const {
    if (ledger_->isQuarantined(id)) {
        return ActivationStatus::quarantined();
    }
    const auto found = hosted_.find(id);
    if (found == hosted_.end()) {
        return std::nullopt;
    }
    return found->second.status;
}

void RunnerExtensionHost::runnerDied(const std::string& id) {
    platform::assertMainThread("RunnerExtensionHost.runnerDied");
    platform::debugLog([&] { return "RunnerExtensionHost.runnerDied: " + id; });
    supervisor_->runnerDied(id);
    checkQuarantine(id);
    const auto found = hosted_.find(id);
    if (found != hosted_.end() && found->second.registration) {
        // The next pass asks a new runner.
        sources_->signal(id);
    }
}

void RunnerExtensionHost::setDecorationHost(std::weak_ptr<ResolutionHosting> decorations) {
    decorationHost_ = std::move(decorations);
}

platform::Task<void> RunnerExtensionHost::askDecorations(std::weak_ptr<RunnerExtensionHost> host,
                                                         std::string id) {
    std::shared_ptr<RunnerTransport> transport;
    if (const auto held = host.lock()) {
        const auto found = held->hosted_.find(id);
        if (found != held->hosted_.end()) {
            transport = found->second.transport;
        }
    }
    if (!transport) {
        co_return;
    }
    const std::vector<std::string> ids = co_await transport->decorationIDs();
    // The extension may have been stopped, withdrawn or hosted anew meanwhile.
    const auto held = host.lock();
    if (!held || ids.empty()) {
        co_return;
    }
    const auto found = held->hosted_.find(id);
    const auto decorationHost = held->decorationHost_.lock();
    if (found == held->hosted_.end() || found->second.transport != transport ||
        !found->second.registration || found->second.decorations || !decorationHost) {
        co_return;
    }
    platform::debugLog([&] {
        return "RunnerExtensionHost: " + id + " decorates through its runner (" +
               std::to_string(ids.size()) + ")";
    });
    found->second.decorations = decorationHost->decorations().registerDecoration(
        std::make_shared<RunnerDecorations>(id, transport, *held->executor_, decorationHost));
}

void RunnerExtensionHost::setStatusObserver(std::function<void(const std::string&)> observer) {
    statusObserver_ = std::move(observer);
}

platform::Task<bool> RunnerExtensionHost::setUp(std::weak_ptr<RunnerExtensionHost> host,
                                                std::shared_ptr<RunnerProcessTransport> transport,
                                                std::string id, std::string image) {
    const bool loaded = co_await transport->setup(image);
    if (const auto held = host.lock()) {
        held->setUpAnswered(id, loaded);
    }
    co_return loaded;
}

void RunnerExtensionHost::setUpAnswered(const std::string& id, bool loaded) {
    const auto found = hosted_.find(id);
    if (found == hosted_.end()) {
        return;
    }
    const ActivationStatus status =
        loaded ? ActivationStatus::active()
               : ActivationStatus::failedToLoad("the runner could not load " +
                                                found->second.image.filename().string());
    platform::debugLog([&] {
        const auto* failed = status.as<ActivationStatus::FailedToLoad>();
        return "RunnerExtensionHost: " + id +
               (failed ? " not set up, listed as Failed to load: " + failed->message : " set up");
    });
    if (loaded && !found->second.askedDecorations && found->second.registration &&
        !decorationHost_.expired()) {
        found->second.askedDecorations = true;
        platform::spawn(*executor_, &RunnerExtensionHost::askDecorations, weak_from_this(), id)
            .detach();
    }
    if (found->second.status == status) {
        return;
    }
    found->second.status = status;
    if (!loaded) {
        // Nothing of the extension runs: its runner ends, and no other is started for its items,
        // which could only fail the same way. After the call in flight, which waits on this
        // answer, has come back.
        executor_->post([weak = weak_from_this(), id] {
            const auto host = weak.lock();
            if (!host) {
                return;
            }
            const auto hosted = host->hosted_.find(id);
            if (hosted == host->hosted_.end() ||
                hosted->second.status == ActivationStatus::active()) {
                return;
            }
            withdraw(hosted->second);
            if (host->ender_) {
                host->ender_(id);
            }
        });
    }
    notify(id);
}

void RunnerExtensionHost::checkQuarantine(const std::string& id) {
    if (!ledger_->isQuarantined(id)) {
        return;
    }
    const auto found = hosted_.find(id);
    if (found == hosted_.end() || !found->second.registration) {
        return;
    }
    // Its items and decorations leave the bar; nothing else changes.
    found->second.status = ActivationStatus::quarantined();
    withdraw(found->second);
    if (ender_) {
        ender_(id);
    }
    notify(id);
}

void RunnerExtensionHost::notify(const std::string& id) {
    if (statusObserver_) {
        statusObserver_(id);
    }
}

} // namespace vorlane

// Extensions in runner processes: their isolated sources, supervised calls, set-up, deaths and
// quarantine.
#include "Hosting/Extensions/RunnerExtensionHost.h"

#include "Hosting/RunnerLink/IsolatedSource.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <stdexcept>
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

private:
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
        if (hosted.registration) {
            hosted.registration->dispose();
        }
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
    auto source = std::make_shared<IsolatedSource>(
        id, false, std::make_shared<SupervisedTransport>(weak_from_this(), id));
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
    auto registration = std::move(found->second.registration);
    hosted_.erase(found);
    if (registration) {
        registration->dispose();
    }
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
            if (auto registration = std::move(hosted->second.registration)) {
                registration->dispose();
            }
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
    // Its items leave the bar; nothing else changes.
    auto registration = std::move(found->second.registration);
    found->second.status = ActivationStatus::quarantined();
    registration->dispose();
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

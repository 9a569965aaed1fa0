// Feeds arbitrary bytes to both ends of the runner link, whose peer is another process that may
// host an untrusted extension. Every party must answer with its fallback rather than fail: the
// host's transport reading a poll reply or an invocation result, the host-side items invoking
// their capabilities over such replies, and the runner's service reading an order or an
// invocation. A reply the host accepts must also write and read back the same.
#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Resolution/CapabilityInvocation.h"
#include "Hosting/RunnerLink/ByteRunnerTransport.h"
#include "Hosting/RunnerLink/IsolatedSource.h"
#include "Hosting/RunnerLink/LinkMessage.h"
#include "Hosting/RunnerLink/RunnerByteLink.h"
#include "Hosting/RunnerLink/RunnerCore.h"
#include "Hosting/RunnerLink/RunnerService.h"
#include "Hosting/RunnerLink/TransportErrors.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "fuzz/FuzzFinding.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

using vorlane::fuzz::finding;

// A runner that answers every request with the same bytes.
class FixedReplies final : public RunnerByteLink {
public:
    explicit FixedReplies(LinkBytes reply) : reply_(std::move(reply)) {}
    platform::Task<LinkBytes> sendPoll(LinkBytes) override { return answer(reply_); }
    platform::Task<LinkBytes> sendInvoke(LinkBytes) override { return answer(reply_); }

private:
    // The coroutine takes the reply by value, so its frame holds its own copy and the task does
    // not depend on `reply_` outliving it.
    static platform::Task<LinkBytes> answer(LinkBytes reply) { co_return reply; }
    LinkBytes reply_;
};

// A runner-side source with one item that echoes its argument and one whose handler fails.
class EchoSource final : public ItemSource {
public:
    std::string id() const override { return "fuzz.echo"; }
    // The ordered items are ignored: every poll gives the same two items, whatever the order said.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        return make();
    }

private:
    static platform::Task<CapabilityBytes> echo(CapabilityBytes argument) { co_return argument; }
    // The unreachable `co_return` is what makes this a coroutine. Without it the function would
    // throw straight at its caller; with it the exception goes through the task's promise, as a
    // failing asynchronous handler's would.
    static platform::Task<CapabilityBytes> fail(CapabilityBytes) {
        throw std::runtime_error("refused");
        co_return CapabilityBytes{};
    }
    static platform::Task<std::vector<SourceItem>> make() {
        SourceItem first = SourceItem::forTest("a", ItemIdentity{"fuzz:a"},
                                               Placement{"primary", ItemPlacement::end()}, {});
        first.capabilities.vendRaw("echo", echo);
        SourceItem second = SourceItem::forTest("b", ItemIdentity{"fuzz:b"},
                                                Placement{"primary", ItemPlacement::end()}, {});
        // Both items vend the same key, so the item that is invoked decides the outcome: "a"
        // returns its argument, "b" fails.
        second.capabilities.vendRaw("echo", fail);
        co_return std::vector<SourceItem>{first, second};
    }
};

platform::ManualExecutor& executor() {
    static platform::ManualExecutor instance;
    // The comma expression ties the installation to the initialisation of a static, so it happens
    // once, on the first call, after the executor it points to exists.
    static const bool installed = (platform::setMainExecutor(&instance), true);
    (void)installed;
    return instance;
}

// Drives a task to its end on this thread. Once the executor is idle no queued work is left to
// resume the task, so one that is still not ready counts as a hang and is reported instead of
// waited for.
template <class T> T settle(platform::Task<T> task) {
    executor().runUntilIdle();
    if (!task.isReady()) {
        finding("a task did not finish");
    }
    return std::move(task.result());
}

// Item and key are taken by value so that they live in the coroutine's frame until the awaited
// call is done. The argument is the two bytes of an empty JSON object.
platform::Task<std::optional<CapabilityBytes>> invokeRaw(SourceItem item, std::string key) {
    CapabilityBytes empty{'{', '}'};
    co_return co_await item.capabilities.invokeRaw(key, std::move(empty));
}

// The same bytes serve first as the poll reply, then as the result of invoking every key of every
// item read from them. The last invocation goes to the transport directly and stands outside the
// inner `try`, so there even the two transport errors are not tolerated.
void hostReadsReplies(const LinkBytes& bytes) {
    auto transport = std::make_shared<ByteRunnerTransport>(std::make_shared<FixedReplies>(bytes));
    IsolatedSource source("fuzz.isolated", false, transport);
    const auto items = settle(source.items({}));
    for (const auto& item : items) {
        for (const auto& key : item.capabilities.keys()) {
            // These two errors are accepted outcomes of a capability call; another standard
            // exception travels on to the entry point and becomes a finding.
            try {
                (void)settle(invokeRaw(item, key));
            } catch (const TransportFailure&) {
            } catch (const TransportAbsence&) {
            }
        }
    }
    (void)settle(transport->invoke(CapabilityInvocation{"echo", {}, std::nullopt}));

    // Bytes that are refused end the check quietly. Accepted ones are compared as values, not as
    // bytes, so a reply spelled differently from the writer's output still passes.
    if (const auto accepted = readLinkArray<WireSourceItem>(bytes)) {
        const auto written = writeLinkArray(*accepted);
        if (!written) {
            finding("a poll reply that was read cannot be written");
        }
        const auto again = readLinkArray<WireSourceItem>(*written);
        if (!again || !(*again == *accepted)) {
            finding("a poll reply reads back differently once written");
        }
    }
}

// The extension the fuzzed runner hosts: it registers one EchoSource.
class EchoExtension final : public Extension {
public:
    EchoExtension() {
        manifest_.id = "fuzz.echo-extension";
        manifest_.contributes = {ContributionKind::itemSource};
        manifest_.strings.en = {{"title", "Echo"}};
    }
    const ExtensionManifest& manifest() const override { return manifest_; }
    void activate(std::shared_ptr<ExtensionContext> context) override {
        (void)context->sources()->registerSource(std::make_shared<EchoSource>());
    }

private:
    ExtensionManifest manifest_;
};

ExtensionCandidate echoCandidate() {
    auto extension = std::make_shared<EchoExtension>();
    // The factory shares ownership of the one extension and hands out that same instance on each
    // call.
    return ExtensionCandidate(
        extension->manifest(), [extension] { return extension; }, std::nullopt, std::nullopt);
}

void runnerReadsRequests(const LinkBytes& bytes) {
    // Loaded on the first input and reused for all later ones, so any state the service keeps
    // carries over between inputs.
    static const auto service = [] {
        auto core = std::make_shared<RunnerCore>();
        if (core->load(echoCandidate()) != RunnerLoadStatus::ready()) {
            finding("the echo extension does not load");
        }
        return std::make_shared<RunnerService>(core);
    }();
    // Only the form of the two answers is checked, not their content, so a fallback passes as well
    // as a real answer.
    const LinkBytes polled = settle(service->poll(bytes));
    if (!readLinkArray<WireSourceItem>(polled)) {
        finding("the runner's poll answer does not read");
    }
    const LinkBytes answered = settle(service->invoke(bytes));
    if (!readLinkRecord<CapabilityInvocationResult>(answered)) {
        finding("the runner's invocation answer does not read");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LinkBytes bytes(data, data + size);
    // `finding` aborts rather than throws, so a promise broken inside is reported under its own
    // message and never reaches this handler.
    try {
        hostReadsReplies(bytes);
        runnerReadsRequests(bytes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        finding("a party of the link threw instead of falling back");
    }
    return 0;
}

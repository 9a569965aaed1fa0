// The runner program's side of one extension it hosts: loading the extension into a context of
// its own, then polling, invoking and decorating with what it registered, on behalf of the bar.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Resolution/CapabilityInvocation.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/OrderedItem.h"
#include "Engine/Resolution/WireDecorationResult.h"
#include "Engine/Resolution/WireSourceItem.h"
#include "Hosting/RunnerLink/HostServiceTransport.h"
#include "Platform/Scheduling/Task.h"

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// How loading an extension into a runner core ended.
class RunnerLoadStatus {
public:
    // The extension registered something a runner cannot serve; `kind` is the raw text of the
    // first such contribution kind ("layoutManager" and so on).
    struct RefusedContribution {
        std::string kind;
        bool operator==(const RefusedContribution&) const = default;
    };
    // Activated; the core now holds its sources and decorations.
    struct Ready {
        bool operator==(const Ready&) const = default;
    };
    // The activation threw.
    struct CrashedOnActivate {
        bool operator==(const CrashedOnActivate&) const = default;
    };
    // The manifest has no English strings; the extension was not activated.
    struct MissingLocalization {
        bool operator==(const MissingLocalization&) const = default;
    };

    using Case = std::variant<RefusedContribution, Ready, CrashedOnActivate, MissingLocalization>;

    static RunnerLoadStatus refusedContribution(std::string kind);
    static RunnerLoadStatus ready();
    static RunnerLoadStatus crashedOnActivate();
    static RunnerLoadStatus missingLocalization();

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    // Same case, and for refusedContribution the same kind.
    bool operator==(const RunnerLoadStatus&) const = default;

    // For test output: the case name, with the kind of refusedContribution.
    std::string description() const;

private:
    explicit RunnerLoadStatus(Case value) : case_(std::move(value)) {}

    Case case_;
};

// Main thread only. Empty until a load answers ready; what it holds then stays until the core goes
// (or another load empties it). It decides nothing about trust, consent, quarantine or the host's
// version: the bar has decided those before it asks a runner.
class RunnerCore final {
public:
    using Sources = std::vector<std::shared_ptr<ItemSource>>;
    using Decorations = std::vector<std::shared_ptr<ItemDecoration>>;

    // Either transport may be null: without a host-service transport every host service the
    // extension looks up is missing, and without a decoration-refresh transport invalidating a
    // decoration does nothing.
    explicit RunnerCore(
        std::shared_ptr<HostServiceTransport> hostServiceTransport = nullptr,
        std::shared_ptr<DecorationRefreshTransport> decorationRefreshTransport = nullptr);

    RunnerCore(const RunnerCore&) = delete;
    RunnerCore& operator=(const RunnerCore&) = delete;
    // Lets go of the sources and decorations before the extension that made them.
    ~RunnerCore();

    // Empties the core, then (unless the manifest has no English strings) makes the candidate's
    // extension and activates it in a fresh context. Only when the activation returned and
    // nothing was refused does the core take the context's sources and decorations, and keep the
    // extension with them. The candidate's image and digest are not looked at.
    RunnerLoadStatus load(const ExtensionCandidate& candidate);

    // In registration order.
    const Sources& sources() const { return sources_; }
    const Decorations& decorations() const { return decorations_; }

    // Every source's items for `order` (each source asked in turn, whatever it says of reading
    // the order), lowered to the wire. An item whose look cannot cross (a live view) is left out
    // without a word; the others keep their order.
    platform::Task<std::vector<WireSourceItem>> pollItems(std::vector<OrderedItem> order);

    // Runs the capability on the items, gathered with an empty order, walked in order. When the
    // invocation names an item, only items with that identity are asked, so the handler of the
    // item the call was made on answers even when an earlier item offers the same key; without
    // an identity every item is. An item listing the key whose handler gives bytes answers value;
    // one giving none (or listing the key without a handler) is passed over; a handler that fails
    // answers failure with the error's text and ends the search. Otherwise absent.
    platform::Task<CapabilityInvocationResult> invoke(CapabilityInvocation invocation);

    // The attributes with the decorations applied, and the traits they inject.
    WireDecorationResult decorate(const RenderAttributes& attributes, const ItemFacts& facts) const;

private:
    void empty();

    std::shared_ptr<HostServiceTransport> hostServiceTransport_;
    std::shared_ptr<DecorationRefreshTransport> decorationRefreshTransport_;
    std::shared_ptr<Extension> extension_;
    Sources sources_;
    Decorations decorations_;
};

} // namespace vorlane

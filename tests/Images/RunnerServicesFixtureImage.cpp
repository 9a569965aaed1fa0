// An extension image for the tests of an extension in a runner that reaches the bar: its
// extension ("app.vorlane.test-runner-services", declaring itemSource and itemDecoration)
//
// - registers one item source, "app.vorlane.test-runner-services.items", with one item,
//   "services.status" (identity "fixture:status-items", section "primary", at the end), whose
//   composed look is labelled with what the host's "status-items" service answered its
//   "currentStatusItems" at that poll (the service looked up at activation): "<N> status items" for
//   a list of N, "no status-items service" when the context has none or it answers absent,
//   "status-items failed: <text>";
// - contributes one decoration, "app.vorlane.test-runner-services.mark", which labels the items
//   it admits "Marked <label>" ("Marked" alone for an item without a label) and gives them the
//   trait "fixture-marked". It admits the items whose identity is the one in
//   VORLANE_FIXTURE_DECORATE (read at activation), every item when that is not set.
//
// Like every image it links none of the layers; the program that opens it supplies them.
#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ServiceInvoking.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

constexpr const char* kExtensionID = "app.vorlane.test-runner-services";

// What the host's status-item service answered, in a label's words.
std::string statusLabel(const ServiceInvocationResult& result) {
    return result.visit([](const auto& answer) -> std::string {
        using C = std::decay_t<decltype(answer)>;
        if constexpr (std::is_same_v<C, ServiceInvocationResult::Value>) {
            const auto list =
                nlohmann::json::parse(answer.bytes.begin(), answer.bytes.end(), nullptr, false);
            return list.is_array() ? std::to_string(list.size()) + " status items"
                                   : std::string("status-items failed: not a list");
        } else if constexpr (std::is_same_v<C, ServiceInvocationResult::Failure>) {
            return "status-items failed: " + answer.text;
        } else {
            return "no status-items service";
        }
    });
}

platform::Task<std::vector<SourceItem>> statusItems(std::shared_ptr<ServiceInvoking> service) {
    std::string label = "no status-items service";
    if (service) {
        // Named locals: a temporary in an awaited call's arguments is not safe with every
        // compiler.
        const std::string method = "currentStatusItems";
        const std::vector<std::uint8_t> noArgument;
        const ServiceInvocationResult result = co_await service->invokeService(method, noArgument);
        label = statusLabel(result);
    }
    RenderAttributes look;
    look.label = label;
    SourceItem item = SourceItem::forTest("services.status", ItemIdentity{"fixture:status-items"},
                                          Placement{"primary", ItemPlacement::end()}, {});
    item.render = RenderSpec::composed(look);
    std::vector<SourceItem> items;
    items.push_back(std::move(item));
    co_return items;
}

class StatusSource final : public ItemSource {
public:
    explicit StatusSource(std::shared_ptr<ServiceInvoking> service)
        : service_(std::move(service)) {}

    std::string id() const override { return std::string(kExtensionID) + ".items"; }
    bool readsOrder() const override { return false; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        return statusItems(service_);
    }

private:
    std::shared_ptr<ServiceInvoking> service_;
};

class MarkDecoration final : public ItemDecoration {
public:
    MarkDecoration() {
        if (const char* identity = std::getenv("VORLANE_FIXTURE_DECORATE")) {
            filter_.identityTokens = TextSet{identity};
        }
    }

    std::string id() const override { return std::string(kExtensionID) + ".mark"; }
    ItemFilter filter() const override { return filter_; }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        RenderAttributes marked = attributes;
        marked.label = attributes.label ? "Marked " + *attributes.label : std::string("Marked");
        return marked;
    }
    TextSet traits(const ItemFacts&) override { return TextSet{"fixture-marked"}; }

private:
    ItemFilter filter_;
};

class ServicesExtension final : public Extension {
public:
    ServicesExtension() {
        manifest_.id = kExtensionID;
        manifest_.name = "Runner services fixture";
        manifest_.contributes = {ContributionKind::itemSource, ContributionKind::itemDecoration};
        manifest_.minimumHostVersion = SemanticVersion{1, 0, 0};
        manifest_.version = SemanticVersion{1, 0, 0};
        manifest_.userMayDisable = true;
        manifest_.strings.en = {{"title", "Runner services fixture"}};
    }

    const ExtensionManifest& manifest() const override { return manifest_; }

    void activate(std::shared_ptr<ExtensionContext> context) override {
        // Looked up once: in a runner, the service stands for the host's across the link.
        (void)context->sources()->registerSource(std::make_shared<StatusSource>(
            hostServiceAs<ServiceInvoking>(context->service("status-items"))));
        (void)context->contribute(Contribution::itemDecoration(std::make_shared<MarkDecoration>()));
    }

private:
    ExtensionManifest manifest_;
};

} // namespace

// The entry every extension image exports: an owned extension object.
extern "C" __attribute__((visibility("default"))) vorlane::Extension*
vorlane_runner_extension_entry() {
    return new ServicesExtension();
}

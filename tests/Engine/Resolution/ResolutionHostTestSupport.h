// Fakes for driving the resolution host: scripted item sources that can hold a poll on virtual
// time, a layout manager that records what it is given, and a scripted decoration.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/MembershipMutableSource.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

inline SourceItem sourceItem(std::string id, std::string token, std::string section = "primary",
                             ItemPlacement placement = ItemPlacement::end(), TextSet traits = {}) {
    return SourceItem::forTest(std::move(id), ItemIdentity{std::move(token)},
                               Placement{std::move(section), std::move(placement)},
                               std::move(traits));
}

// The identifiers of ordered or placed items, in order.
template <class Item> std::vector<std::string> idsOf(const std::vector<Item>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

// Answers its scripted items, after `delay` of virtual time when one is set, and records every
// order it was given.
class ScriptedSource : public MembershipMutableSource {
public:
    ScriptedSource(std::string id, bool readsOrder, std::vector<SourceItem> items = {})
        : id_(std::move(id)), readsOrder_(readsOrder), items_(std::move(items)) {}

    std::string id() const override { return id_; }
    bool readsOrder() const override { return readsOrder_; }

    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override {
        return answer(this, std::move(order));
    }

    platform::Task<std::optional<ItemIdentity>> pinTarget(DropInfo) override {
        return pinAnswer(this);
    }

    void setItems(std::vector<SourceItem> items) { items_ = std::move(items); }
    void setDelay(platform::Duration delay) { delay_ = delay; }
    // Computes the items from the order given (for sources that read it).
    std::function<std::vector<SourceItem>(const std::vector<OrderedItem>&)> fromOrder;

    std::vector<std::vector<OrderedItem>> ordersSeen;
    std::optional<ItemIdentity> pinTargetAnswer;
    platform::Duration pinDelay{0};

private:
    static platform::Task<std::vector<SourceItem>> answer(ScriptedSource* self,
                                                          std::vector<OrderedItem> order) {
        self->ordersSeen.push_back(order);
        // The answer is what the source holds when asked, however long it takes to arrive.
        std::vector<SourceItem> answer = self->fromOrder ? self->fromOrder(order) : self->items_;
        if (self->delay_.count() > 0) {
            co_await platform::sleepFor(platform::mainExecutor(), self->delay_);
        }
        co_return answer;
    }

    static platform::Task<std::optional<ItemIdentity>> pinAnswer(ScriptedSource* self) {
        if (self->pinDelay.count() > 0) {
            co_await platform::sleepFor(platform::mainExecutor(), self->pinDelay);
        }
        co_return self->pinTargetAnswer;
    }

    std::string id_;
    bool readsOrder_;
    std::vector<SourceItem> items_;
    platform::Duration delay_{0};
};

// A source that is not membership-mutable.
class PlainSource final : public ItemSource {
public:
    explicit PlainSource(std::string id) : id_(std::move(id)) {}
    std::string id() const override { return id_; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        co_return std::vector<SourceItem>{};
    }

private:
    std::string id_;
};

// Places the items of each section in input order unless a script says otherwise, and records
// every call.
class RecordingLayout final : public LayoutManager {
public:
    std::vector<ResolvedSlot> resolve(const std::vector<PlacedItem>& items,
                                      const SectionModel& sections) override {
        calls.push_back(items);
        sectionModels.push_back(sections);
        if (script) {
            return script(items);
        }
        std::map<std::string, std::int64_t> next;
        std::vector<ResolvedSlot> slots;
        for (const auto& item : items) {
            slots.push_back({item.id, item.placement.section, next[item.placement.section]++});
        }
        return slots;
    }

    std::function<std::vector<ResolvedSlot>(const std::vector<PlacedItem>&)> script;
    std::vector<std::vector<PlacedItem>> calls;
    std::vector<SectionModel> sectionModels;
};

// Sets a label suffix and injects traits on the items its filter admits, recording the facts
// each call saw.
class ScriptedDecoration final : public ItemDecoration {
public:
    ScriptedDecoration(std::string id, ItemFilter filter, std::string mark, TextSet injects = {})
        : id_(std::move(id)), filter_(std::move(filter)), mark_(std::move(mark)),
          injects_(std::move(injects)) {}

    std::string id() const override { return id_; }
    ItemFilter filter() const override { return filter_; }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override {
        decorated.push_back(facts);
        RenderAttributes result = attributes;
        result.label = attributes.label.value_or("") + mark_;
        return result;
    }
    TextSet traits(const ItemFacts& facts) override {
        (void)facts;
        return injects_;
    }

    std::vector<ItemFacts> decorated;

private:
    std::string id_;
    ItemFilter filter_;
    std::string mark_;
    TextSet injects_;
};

// A host on a manual executor with a recording layout manager.
class HostFixture {
public:
    HostFixture() {
        platform::setMainExecutor(&executor);
        host = ResolutionHost::create(layout, sections(), window);
    }
    ~HostFixture() { platform::setMainExecutor(nullptr); }
    HostFixture(const HostFixture&) = delete;
    HostFixture& operator=(const HostFixture&) = delete;

    static SectionModel sections() {
        return SectionModel{
            {SectionSpec{"launchers", MainAlign::start}, SectionSpec{"primary", MainAlign::start}},
            "primary"};
    }

    std::shared_ptr<ScriptedSource> add(std::string id, bool readsOrder,
                                        std::vector<SourceItem> items = {}) {
        auto source = std::make_shared<ScriptedSource>(std::move(id), readsOrder, std::move(items));
        tokens.push_back(host->sources().registerSource(source));
        return source;
    }

    // Runs a pass to its end on virtual time.
    std::vector<ResolvedSlot> resolve() {
        auto pass = host->resolve();
        settle();
        return pass.result();
    }

    void close() {
        auto flush = window->closeWindow();
        settle();
        flush.result();
    }

    void settle() {
        executor.runUntilIdle();
        executor.advanceBy(std::chrono::hours(1));
        executor.runUntilIdle();
    }

    platform::ManualExecutor executor;
    std::shared_ptr<RecordingLayout> layout = std::make_shared<RecordingLayout>();
    std::shared_ptr<CoalescingWindow> window = std::make_shared<CoalescingWindow>();
    std::shared_ptr<ResolutionHost> host;
    std::vector<std::shared_ptr<platform::Disposable>> tokens;
};

} // namespace vorlane::test_support

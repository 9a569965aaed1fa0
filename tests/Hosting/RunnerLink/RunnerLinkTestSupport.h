// Fixtures of the runner link tests: an item source that answers what the test sets and records
// the orders it was given, typed capability handlers that note which item ran, an extension whose
// activation the test writes and a core loaded with one, and a fixture that drives tasks on a
// manual executor.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/RunnerLink/RunnerCore.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/Task.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

// Test output names the status rather than its bytes.
inline void PrintTo(const RunnerLoadStatus& status, std::ostream* out) {
    *out << status.description();
}

} // namespace vorlane

namespace vorlane::test_support {

// The argument and result of the typed capabilities the runner's items vend.
struct Probe {
    std::int64_t value = 0;
    bool operator==(const Probe&) const = default;
};
inline nlohmann::json toJson(const Probe& probe) {
    return {{"value", probe.value}};
}
inline void fromJson(const platform::JsonReader& reader, Probe& out) {
    out = Probe{reader.int64("value")};
}

struct Answer {
    std::string from;
    std::int64_t value = 0;
    bool operator==(const Answer&) const = default;
};
inline nlohmann::json toJson(const Answer& answer) {
    return {{"from", answer.from}, {"value", answer.value}};
}
inline void fromJson(const platform::JsonReader& reader, Answer& out) {
    out = Answer{reader.string("from"), reader.int64("value")};
}

using Calls = std::shared_ptr<std::vector<std::string>>;

inline platform::Task<Answer> answerAs(std::string name, Calls calls, Probe probe) {
    // Answer after other main-thread work had its turn, as a real handler would.
    co_await platform::yieldNow(platform::mainExecutor());
    calls->push_back(name);
    co_return Answer{std::move(name), probe.value * 10};
}

// A typed handler that answers with its name and ten times the probe, noting each run.
inline std::function<platform::Task<Answer>(Probe)> answering(std::string name, Calls calls) {
    return [name = std::move(name), calls](Probe probe) { return answerAs(name, calls, probe); };
}

inline platform::Task<Answer> failWith(std::string text, Calls calls, Probe) {
    co_await platform::yieldNow(platform::mainExecutor());
    calls->push_back("failed: " + text);
    throw std::runtime_error(text);
}

// A typed handler that fails with a std::runtime_error of this text.
inline std::function<platform::Task<Answer>(Probe)> failing(std::string text, Calls calls) {
    return [text = std::move(text), calls](Probe probe) { return failWith(text, calls, probe); };
}

inline platform::Task<std::vector<SourceItem>> afterAYield(std::vector<SourceItem> items) {
    co_await platform::yieldNow(platform::mainExecutor());
    co_return items;
}

// Answers `current` (after a yield), and records every order it is given.
class ScriptedSource final : public ItemSource {
public:
    ScriptedSource(std::string id, std::vector<SourceItem> items, bool readsOrder = false)
        : current(std::move(items)), id_(std::move(id)), readsOrder_(readsOrder) {}

    std::string id() const override { return id_; }
    bool readsOrder() const override { return readsOrder_; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override {
        orders.push_back(std::move(order));
        return afterAYield(current);
    }

    std::vector<SourceItem> current;
    std::vector<std::vector<OrderedItem>> orders;

private:
    std::string id_;
    bool readsOrder_;
};

// An item of the primary section with a neutral look and the given capability set.
inline SourceItem itemWith(std::string id, std::string identity, CapabilitySet capabilities) {
    SourceItem item = SourceItem::forTest(std::move(id), ItemIdentity{std::move(identity)},
                                          Placement{"primary", ItemPlacement::end()}, {});
    item.capabilities = std::move(capabilities);
    return item;
}

// A manifest declaring `contributes`, with English strings unless `withEnglish` is false.
inline ExtensionManifest runnerManifest(std::vector<ContributionKind> contributes,
                                        bool withEnglish = true) {
    ExtensionManifest manifest;
    manifest.id = "com.example.runner-test";
    manifest.name = "Runner test";
    manifest.contributes = std::move(contributes);
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    if (withEnglish) {
        manifest.strings.en = {{"title", "Runner test"}};
    }
    return manifest;
}

// An extension whose activation runs what the test gives it, counting the activations and
// keeping the context it was handed.
class ScriptedExtension final : public Extension {
public:
    using Activation = std::function<void(ExtensionContext&)>;

    ScriptedExtension(ExtensionManifest manifest, Activation activation)
        : manifest_(std::move(manifest)), activation_(std::move(activation)) {}

    const ExtensionManifest& manifest() const override { return manifest_; }
    void activate(std::shared_ptr<ExtensionContext> context) override {
        ++activations;
        keptContext = context;
        activation_(*context);
    }

    int activations = 0;
    std::shared_ptr<ExtensionContext> keptContext;

private:
    ExtensionManifest manifest_;
    Activation activation_;
};

inline ExtensionCandidate candidateOf(const std::shared_ptr<Extension>& extension) {
    return ExtensionCandidate(
        extension->manifest(), [extension] { return extension; }, std::nullopt, std::nullopt);
}

// Loads into `core` an extension that registers these sources, then contributes these
// decorations; fails the test unless the load is ready.
inline void loadInto(RunnerCore& core, std::vector<std::shared_ptr<ItemSource>> sources,
                     std::vector<std::shared_ptr<ItemDecoration>> decorations = {}) {
    auto extension = std::make_shared<ScriptedExtension>(
        runnerManifest({ContributionKind::itemSource, ContributionKind::itemDecoration}),
        [sources, decorations](ExtensionContext& context) {
            for (const auto& source : sources) {
                (void)context.sources()->registerSource(source);
            }
            for (const auto& decoration : decorations) {
                (void)context.contribute(Contribution::itemDecoration(decoration));
            }
        });
    const RunnerLoadStatus status = core.load(candidateOf(extension));
    EXPECT_EQ(status, RunnerLoadStatus::ready()) << status.description();
}

// A core loaded with an extension that registers these sources.
inline std::shared_ptr<RunnerCore> loadedCore(std::vector<std::shared_ptr<ItemSource>> sources) {
    auto core = std::make_shared<RunnerCore>();
    loadInto(*core, std::move(sources));
    return core;
}

} // namespace vorlane::test_support

// Loading an extension into the runner core: each way a load ends, what a ready load takes from
// the activation and what every other ending leaves out, and what the context's registries do
// with each kind of registration the runner keeps, drops or refuses.
#include "Hosting/RunnerLink/RunnerCore.h"

#include "Engine/Contributions/ExtensionError.h"
#include "tests/Hosting/RunnerLink/RunnerLinkTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::candidateOf;
using test_support::itemWith;
using test_support::runnerManifest;
using test_support::ScriptedExtension;
using test_support::ScriptedSource;
using Kind = ContributionKind;
using Activation = ScriptedExtension::Activation;

std::shared_ptr<ScriptedSource> oneItemSource() {
    return std::make_shared<ScriptedSource>(
        "s", std::vector<SourceItem>{itemWith("a", "id:a", CapabilitySet())});
}

class NoDecoration final : public ItemDecoration {
public:
    std::string id() const override { return "com.example.runner-test.none"; }
    ItemFilter filter() const override { return ItemFilter{}; }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        return attributes;
    }
    TextSet traits(const ItemFacts&) override { return {}; }
};

class NoMenu final : public MenuContribution {
public:
    ItemFilter filter() const override { return ItemFilter{}; }
    std::vector<MenuEntry> entries(const ItemFacts&) override { return {}; }
};

// Runs `registration`, letting ExtensionError escape or swallowing it.
Activation escaping(std::function<void(ExtensionContext&)> registration) {
    return registration;
}
Activation catching(std::function<void(ExtensionContext&)> registration) {
    return [registration](ExtensionContext& context) {
        try {
            registration(context);
        } catch (const ExtensionError&) {
        }
    };
}

void registerSource(ExtensionContext& context) {
    (void)context.sources()->registerSource(oneItemSource());
}
void registerLayout(ExtensionContext& context) {
    (void)context.layout()->registerLayoutManager(nullptr);
}
void registerViewFactory(ExtensionContext& context) {
    (void)context.viewFactories()->registerFactory("clock", nullptr);
}
void registerHostService(ExtensionContext& context) {
    (void)context.hostServices()->registerService(nullptr, "compaction");
}
void registerExpansion(ExtensionContext& context) {
    (void)context.expansion()->registerStrategy(nullptr);
}
void registerChrome(ExtensionContext& context) {
    (void)context.chrome()->registerStrategy(nullptr);
}
void registerInputBinding(ExtensionContext& context) {
    (void)context.inputBindings()->registerBindings({InputBinding{}});
}
void registerGestureBinding(ExtensionContext& context) {
    (void)context.gestureBindings()->registerBindings({GestureBinding{}});
}
void registerSurfaceBinding(ExtensionContext& context) {
    (void)context.barSurfaceBindings()->registerBindings({BarSurfaceBinding{}});
}
void registerCommand(ExtensionContext& context) {
    (void)context.commands()->registerCommand("com.example.runner-test.go",
                                              [] { return platform::Task<void>{}; });
}
void registerPane(ExtensionContext& context) {
    (void)context.settingsPane()->registerPage(SettingsPage{});
}
void contributeDecoration(ExtensionContext& context) {
    (void)context.contribute(Contribution::itemDecoration(std::make_shared<NoDecoration>()));
}
void contributeMenu(ExtensionContext& context) {
    (void)context.contribute(Contribution::menu(std::make_shared<NoMenu>()));
}
void contributeBadgeKind(ExtensionContext& context) {
    (void)context.contribute(Contribution::badgeKind(BadgeKindDescriptor{}));
}

// Each registration, then a source, so a ready load shows whether the source was kept.
Activation thenSource(Activation first) {
    return [first](ExtensionContext& context) {
        first(context);
        registerSource(context);
    };
}

struct LoadCase {
    const char* name;
    std::vector<Kind> contributes;
    Activation activation;
    RunnerLoadStatus expected;
    // Sources and decorations the core holds afterwards.
    std::size_t sources = 0;
    std::size_t decorations = 0;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class RunnerCoreLoad : public test_support::ExecutorFixture,
                       public testing::WithParamInterface<LoadCase> {};

TEST_P(RunnerCoreLoad, EndsAsTheRegistrationsSay) {
    const LoadCase& c = GetParam();
    auto extension =
        std::make_shared<ScriptedExtension>(runnerManifest(c.contributes), c.activation);
    RunnerCore core;
    const RunnerLoadStatus status = core.load(candidateOf(extension));
    EXPECT_EQ(status, c.expected) << status.description();
    EXPECT_EQ(extension->activations, 1);
    EXPECT_EQ(core.sources().size(), c.sources);
    EXPECT_EQ(core.decorations().size(), c.decorations);
}

const Kind src = Kind::itemSource;
const auto ready = RunnerLoadStatus::ready();
const auto crashed = RunnerLoadStatus::crashedOnActivate();
RunnerLoadStatus refused(const char* kind) {
    return RunnerLoadStatus::refusedContribution(kind);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, RunnerCoreLoad,
    testing::Values(
        LoadCase{"a declared source is kept", {src}, registerSource, ready, 1},
        LoadCase{
            "an undeclared source that escapes crashes", {}, escaping(registerSource), crashed},
        LoadCase{"an undeclared source caught loads empty", {}, catching(registerSource), ready},
        LoadCase{"a source before a throw is not kept",
                 {src},
                 [](ExtensionContext& context) {
                     registerSource(context);
                     throw std::runtime_error("activation failed");
                 },
                 crashed},
        LoadCase{"a layout manager that escapes crashes",
                 {Kind::layoutManager, src},
                 thenSource(escaping(registerLayout)),
                 crashed},
        LoadCase{"a layout manager caught is refused",
                 {Kind::layoutManager, src},
                 thenSource(catching(registerLayout)),
                 refused("layoutManager")},
        LoadCase{"a view factory caught is refused",
                 {Kind::viewFactory, src},
                 thenSource(catching(registerViewFactory)),
                 refused("viewFactory")},
        LoadCase{"a host service caught is refused",
                 {Kind::hostService, src},
                 thenSource(catching(registerHostService)),
                 refused("hostService")},
        LoadCase{"an expansion strategy is refused without an error",
                 {Kind::expansionStrategy, src},
                 thenSource(escaping(registerExpansion)),
                 refused("expansionStrategy")},
        LoadCase{"a chrome strategy is refused without an error",
                 {Kind::chromeStrategy, src},
                 thenSource(escaping(registerChrome)),
                 refused("chromeStrategy")},
        LoadCase{"an undeclared input binding is refused",
                 {src},
                 thenSource(escaping(registerInputBinding)),
                 refused("inputBinding")},
        LoadCase{"a declared input binding is dropped",
                 {Kind::inputBinding, src},
                 thenSource(escaping(registerInputBinding)),
                 ready,
                 1},
        LoadCase{"an undeclared gesture binding is refused",
                 {src},
                 thenSource(escaping(registerGestureBinding)),
                 refused("gestureBinding")},
        LoadCase{"an undeclared surface binding is refused",
                 {src},
                 thenSource(escaping(registerSurfaceBinding)),
                 refused("barSurfaceBinding")},
        LoadCase{"a declared surface binding is dropped",
                 {Kind::barSurfaceBinding, src},
                 thenSource(escaping(registerSurfaceBinding)),
                 ready,
                 1},
        LoadCase{"the first of two refusals is reported",
                 {src},
                 [](ExtensionContext& context) {
                     registerChrome(context);
                     registerGestureBinding(context);
                     registerExpansion(context);
                     catching(registerLayout)(context);
                 },
                 refused("chromeStrategy")},
        LoadCase{"an undeclared command that escapes crashes",
                 {src},
                 thenSource(escaping(registerCommand)),
                 crashed},
        LoadCase{"a declared command is dropped",
                 {Kind::command, src},
                 thenSource(escaping(registerCommand)),
                 ready,
                 1},
        LoadCase{"a settings page is accepted undeclared",
                 {src},
                 thenSource(escaping(registerPane)),
                 ready,
                 1},
        LoadCase{"a declared decoration is kept",
                 {Kind::itemDecoration},
                 escaping(contributeDecoration),
                 ready,
                 0,
                 1},
        LoadCase{"an undeclared decoration that escapes crashes",
                 {src},
                 thenSource(escaping(contributeDecoration)),
                 crashed},
        LoadCase{"an undeclared menu caught loads without it",
                 {src},
                 thenSource(catching(contributeMenu)),
                 ready,
                 1},
        LoadCase{"declared menus and badge kinds are dropped",
                 {Kind::menu, Kind::badgeKind, src},
                 thenSource([](ExtensionContext& context) {
                     contributeMenu(context);
                     contributeBadgeKind(context);
                 }),
                 ready,
                 1},
        LoadCase{"an undeclared badge kind that escapes crashes",
                 {src},
                 thenSource(escaping(contributeBadgeKind)),
                 crashed}),
    [](const testing::TestParamInfo<LoadCase>& info) {
        std::string name;
        bool upper = true;
        for (const char* p = info.param.name; *p; ++p) {
            if (*p == ' ') {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        }
        return name;
    });

TEST(RunnerCoreLoadStatus, AManifestWithoutEnglishIsNeverActivated) {
    auto extension =
        std::make_shared<ScriptedExtension>(runnerManifest({src}, false), registerSource);
    bool made = false;
    const ExtensionCandidate candidate(
        extension->manifest(),
        [extension, &made] {
            made = true;
            return std::shared_ptr<Extension>(extension);
        },
        std::nullopt, std::nullopt);
    RunnerCore core;
    EXPECT_EQ(core.load(candidate), RunnerLoadStatus::missingLocalization());
    EXPECT_FALSE(made);
    EXPECT_EQ(extension->activations, 0);
    EXPECT_TRUE(core.sources().empty());
}

TEST(RunnerCoreLoadStatus, ComparesTheCaseAndTheRefusedKind) {
    EXPECT_EQ(refused("layoutManager"), refused("layoutManager"));
    EXPECT_FALSE(refused("layoutManager") == refused("viewFactory"));
    EXPECT_FALSE(ready == crashed);
    EXPECT_FALSE(RunnerLoadStatus::missingLocalization() == ready);
    EXPECT_EQ(refused("layoutManager").description(), "refusedContribution(layoutManager)");
}

// What an extension registers through its context once its activation has ended never reaches the
// core: the lists were taken when the load ended.
TEST(RunnerCoreLoadStatus, RegistrationsAfterTheActivationDoNotReachTheCore) {
    auto extension = std::make_shared<ScriptedExtension>(runnerManifest({src}), registerSource);
    RunnerCore core;
    ASSERT_EQ(core.load(candidateOf(extension)), ready);
    ASSERT_TRUE(extension->keptContext);
    registerSource(*extension->keptContext);
    registerChrome(*extension->keptContext);
    EXPECT_EQ(core.sources().size(), 1u);
}

} // namespace
} // namespace vorlane

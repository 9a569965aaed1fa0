// The extension loader: the order of its checks and their exact texts, the gates of the context an
// extension activates in, rollback of a failed activation last registration first, reloads,
// disabling, and contexts an extension keeps after its activation ended.
#include "tests/Engine/Loading/LoaderTestSupport.h"

#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Extensions/Contribution.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Loading/LoadedContext.h"
#include "Engine/Loading/Rollback.h"
#include "Engine/Resolution/ChildPlacement.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace vorlane::testing;
using Kind = ContributionKind;
using Context = std::shared_ptr<ExtensionContext>;
using Token = std::shared_ptr<platform::Disposable>;

// Checks the extension loader by loading small made-up extensions and looking at what reaches the
// host. A loader test builds a LoaderHarness, wraps an activation lambda and a manifest in a
// candidate, passes it to the loader, and then compares the returned status, the registries and
// the shared journal. Two tables of registrations feed the tests on gates, deactivation and stale
// contexts, so a row added there is exercised by each of them. Loader, ledger, consent and
// registries all live in the harness, which is why the table loops make a new one for each row.
const std::string clockID = "app.vorlane.clock";

// Sixteen kinds, for manifests that declare everything, so that a refusal cannot come from a
// missing declaration. A kind left out of this list counts as undeclared in those tests.
const std::vector<Kind> allKinds = {
    Kind::itemSource,        Kind::layoutManager,     Kind::command,
    Kind::inputBinding,      Kind::barSurfaceBinding, Kind::gestureBinding,
    Kind::viewFactory,       Kind::itemDecoration,    Kind::menu,
    Kind::expansionStrategy, Kind::chromeStrategy,    Kind::materialRealizer,
    Kind::previewRealizer,   Kind::settingsPane,      Kind::badgeKind,
    Kind::hostService};

// The tests only ask whether a strategy is active, so a default configuration is enough.
class PlainChrome final : public ChromeStrategy {
public:
    ChromeConfig chrome() override { return ChromeConfig{}; }
};

// Stands in for a real strategy where only the registration matters. Its expansion finishes at
// once with no children.
class HoverExpansion final : public ExpansionStrategy {
public:
    ExpansionTrigger trigger() const override { return ExpansionTrigger::hover; }
    DismissTrigger dismiss() const override { return DismissTrigger::pointerLeave; }
    platform::Task<std::vector<ChildPlacement>> expand(SourceItem, SubSurfaceHandle) override {
        co_return std::vector<ChildPlacement>{};
    }
};

// The caller picks the identifier because the loader checks it against the extension's own:
// clockID followed by ".hands" is accepted, while clockID alone is refused.
class NamedDecoration final : public ItemDecoration {
public:
    explicit NamedDecoration(std::string id) : id_(std::move(id)) {}
    std::string id() const override { return id_; }
    ItemFilter filter() const override { return {}; }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        return attributes;
    }

private:
    std::string id_;
};

// Offers no entries. The tests look only at whether the contribution is listed in the menu
// registry.
class EmptyMenu final : public MenuContribution {
public:
    ItemFilter filter() const override { return {}; }
    std::vector<MenuEntry> entries(const ItemFacts&) override { return {}; }
};

// A command handler. The co_return is what makes it a coroutine, so the Task is produced without a
// return statement.
platform::Task<void> doNothing() {
    co_return;
}

// The owner is a parameter of its own so that a test can pass a descriptor naming another
// extension, which the loader refuses.
BadgeKindDescriptor badge(std::string kind, std::string owner) {
    BadgeKindDescriptor descriptor;
    descriptor.kind = std::move(kind);
    descriptor.extensionID = std::move(owner);
    descriptor.label = "Count";
    descriptor.permittedLooks = BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot});
    descriptor.defaultTint = CodableColor{1, 0, 0, 1};
    return descriptor;
}

// Returns what follows the first match, so {"make:x", "source:b", "source:a"} searched for
// "make:x" gives {"source:b", "source:a"}. A missing entry and an entry in last place both give an
// empty list, so callers compare against a list that is not empty.
std::vector<std::string> afterFirst(const Journal& journal, const std::string& entry) {
    auto at = std::ranges::find(*journal, entry);
    return at == journal->end() ? std::vector<std::string>{}
                                : std::vector<std::string>(at + 1, journal->end());
}

// One registration of each kind, with a way to see whether it reached the host.
struct Registration {
    const char* name;
    // The kind a manifest must declare for perform to be admitted. Two rows share Kind::command,
    // so it does not identify a row.
    Kind kind;
    // Runs inside an activation, or later on a kept context. It may throw ExtensionError, so
    // callers that expect a refusal catch it.
    std::function<Token(const Context&)> perform;
    // Asked before and after a withdrawal in the same test, so a probe must leave the host as it
    // found it and turn false again once the registration is gone.
    std::function<bool(const LoaderHarness&)> reachedHost; // null when the host keeps nothing
};

// Kinds whose undeclared use does not throw: the call returns a token as usual, and the refusal
// shows only in the status that load returns. The rows are built on the first call and live until
// the program ends, so the reference stays valid.
const std::vector<Registration>& softRegistrations() {
    static const std::vector<Registration> rows = {
        {"expansion strategy", Kind::expansionStrategy,
         [](const Context& c) {
             return c->expansion()->registerStrategy(std::make_shared<HoverExpansion>());
         },
         [](const LoaderHarness& h) { return h.host->expansion().active() != nullptr; }},
        {"chrome strategy", Kind::chromeStrategy,
         [](const Context& c) {
             return c->chrome()->registerStrategy(std::make_shared<PlainChrome>());
         },
         [](const LoaderHarness& h) { return h.host->chrome().active() != nullptr; }},
        {"settings page", Kind::settingsPane,
         [](const Context& c) {
             // The page calls itself "clock", but the probe below finds the pane under the
             // extension's identifier, clockID.
             return c->settingsPane()->registerPage(SettingsPage{"clock", "Clock", {}, {}});
         },
         [](const LoaderHarness& h) { return h.host->settingsPanes().pane(clockID).has_value(); }},
        {"input bindings", Kind::inputBinding,
         [](const Context& c) {
             return c->inputBindings()->registerBindings(
                 {InputBinding{PointerButton::primary, {}, "open", std::nullopt}});
         },
         [](const LoaderHarness& h) { return !h.host->bindings().unionList().empty(); }},
        {"gesture bindings", Kind::gestureBinding,
         [](const Context& c) {
             return c->gestureBindings()->registerBindings(
                 {GestureBinding{GestureDirection::mainEnd, {}, "next"}});
         },
         [](const LoaderHarness& h) { return !h.host->gestureBindings().unionList().empty(); }},
        {"bar-surface bindings", Kind::barSurfaceBinding,
         [](const Context& c) {
             return c->barSurfaceBindings()->registerBindings(
                 {BarSurfaceBinding{PointerButton::secondary, {}, "menu"}});
         },
         [](const LoaderHarness& h) { return !h.host->barSurfaceBindings().unionList().empty(); }},
    };
    return rows;
}

// Kinds whose undeclared use throws ExtensionError at the call, which the extension may catch.
// Nine rows cover eight kinds, because commands come in a plain and a declared form.
const std::vector<Registration>& hardRegistrations() {
    static const std::vector<Registration> rows = {
        {"item source", Kind::itemSource,
         [](const Context& c) {
             return c->sources()->registerSource(std::make_shared<NamedSource>("clock.items"));
         },
         [](const LoaderHarness& h) { return !h.resolution->sourceRegistry.live.empty(); }},
        {"layout manager", Kind::layoutManager,
         [](const Context& c) { return c->layout()->registerLayoutManager(nullptr); }, nullptr},
        {"command", Kind::command,
         [](const Context& c) {
             // The form without title and shortcut. It does not go by declaredCommands(), which is
             // why its probe tries the identifier instead.
             return c->commands()->registerCommand(clockID + ".tick", doNothing);
         },
         [](const LoaderHarness& h) {
             // An undeclared command would take the identifier: registering it again tells.
             try {
                 (void)h.host->commands().registerCommand(clockID + ".tick", doNothing)->dispose();
                 // The identifier was free, so the extension's command is not registered. The
                 // probe's own registration has already been disposed, so asking again gives the
                 // same answer.
                 return false;
             } catch (const ExtensionError&) {
                 // The host refused the second registration, so the identifier is still held by
                 // the extension's command.
                 return true;
             }
         }},
        {"declared command", Kind::command,
         [](const Context& c) {
             // A title and a shortcut make this the declared form, which the host lists, so its
             // probe can look at declaredCommands() directly.
             return c->commands()->registerCommand(clockID + ".show", "Show", "cmd+s", doNothing);
         },
         [](const LoaderHarness& h) { return !h.host->commands().declaredCommands().empty(); }},
        {"view factory", Kind::viewFactory,
         [](const Context& c) { return c->viewFactories()->registerFactory("clock", nullptr); },
         nullptr},
        {"host service", Kind::hostService,
         [](const Context& c) {
             return c->hostServices()->registerService(makeHostService(std::make_shared<int>(7)),
                                                       "clock");
         },
         [](const LoaderHarness& h) { return h.host->services().service("clock") != nullptr; }},
        {"item decoration", Kind::itemDecoration,
         [](const Context& c) {
             // The identifier has to continue clockID with a dot. Otherwise the prefix rule would
             // refuse it even with the kind declared, and the row could not reach the host.
             return c->contribute(Contribution::itemDecoration(
                 std::make_shared<NamedDecoration>(clockID + ".hands")));
         },
         [](const LoaderHarness& h) {
             return !h.resolution->decorationRegistry.ordered().empty();
         }},
        {"menu contribution", Kind::menu,
         [](const Context& c) {
             return c->contribute(Contribution::menu(std::make_shared<EmptyMenu>()));
         },
         [](const LoaderHarness& h) { return !h.resolution->menuRegistry.ordered().empty(); }},
        {"badge kind", Kind::badgeKind,
         [](const Context& c) {
             // The owner must be the activating extension itself, or the ownership rule would
             // refuse the badge kind although it is declared.
             return c->contribute(Contribution::badgeKind(badge("alarm", clockID)));
         },
         [](const LoaderHarness& h) { return !h.host->badgeKinds().ordered().empty(); }},
    };
    return rows;
}

// Copies both tables into one list of fifteen rows, soft-gated ones first.
std::vector<Registration> everyRegistration() {
    std::vector<Registration> rows = softRegistrations();
    const auto& hard = hardRegistrations();
    rows.insert(rows.end(), hard.begin(), hard.end());
    return rows;
}

// ---------------------------------------------------------------------------------------------
// The checks before activation

struct CheckCase {
    const char* name;
    // Runs before the candidate is built, because the candidate takes the manifest as it then
    // stands. It may also replace the harness's loader.
    std::function<void(LoaderHarness&, ExtensionManifest&)> arrange;
    // Passed on to the candidate. It decides whether the loader keeps the manifest, whatever
    // status comes out.
    bool withImage;
    // Makes the activation throw after it has registered a source, so that there is something to
    // withdraw.
    bool activationThrows;
    ActivationStatus expected;
};

// Several cases break more than one check at once, so the status shows which check came first.
// Read together they give the order: quarantine, consent for class C, execution mode, host
// version, English strings, and last the activation itself.
TEST(ExtensionLoader, EveryStatusIsReachedByTheFirstCheckThatDecides) {
    // Equality of failedToLoad includes the message, so these texts must match the loader's to the
    // letter.
    const std::string unsupported = "unsupported execution mode for app.vorlane.clock: only "
                                    "in-process Class A loads in this unit";
    const std::string newerHost = "needs a newer host: app.vorlane.clock";
    // Fails two later checks together. If the loader looked at version or strings too early, the
    // case would end with the newer-host message or missingLocalization instead of its expected
    // status.
    auto tooNewAndUnlocalised = [](ExtensionManifest& m) {
        m.minimumHostVersion = SemanticVersion{2, 0, 0};
        m.strings.en.clear();
    };
    // Sets what the classifier will answer when the loader asks. The case lambdas capture this
    // helper by reference, so it has to stay in scope until the loop below has run.
    auto classify = [](LoaderHarness& h, TrustClass trust, ExecutionMode mode) {
        h.classifier->answer = Classification{trust, mode, ""};
    };
    const std::vector<CheckCase> cases = {
        {"more than three crashes quarantine before anything else",
         [&](LoaderHarness& h, ExtensionManifest& m) {
             // Four failures are one more than the budget of three. The next case stops at three
             // and still activates, which pins the boundary from both sides.
             for (int i = 0; i < 4; ++i) {
                 h.ledger->recordFailure(clockID);
             }
             classify(h, TrustClass::classB, ExecutionMode::xpcRunner);
             tooNewAndUnlocalised(m);
         },
         true, false, ActivationStatus::quarantined()},
        {"three crashes are within the budget",
         [](LoaderHarness& h, ExtensionManifest&) {
             for (int i = 0; i < 3; ++i) {
                 h.ledger->recordFailure(clockID);
             }
         },
         false, false, ActivationStatus::active()},
        {"class A meant for the runner",
         [&](LoaderHarness& h, ExtensionManifest& m) {
             // Trust class A is not enough on its own: with the runner as execution mode it is
             // refused, and before the version and the strings are looked at.
             classify(h, TrustClass::classA, ExecutionMode::xpcRunner);
             tooNewAndUnlocalised(m);
         },
         true, false, ActivationStatus::failedToLoad(unsupported)},
        {"class B, even in process",
         [&](LoaderHarness& h, ExtensionManifest& m) {
             // The mode would be acceptable and consent is given, so only the trust class is left
             // to explain the refusal.
             classify(h, TrustClass::classB, ExecutionMode::inProcess);
             h.consent->grantConsent(clockID);
             tooNewAndUnlocalised(m);
         },
         true, false, ActivationStatus::failedToLoad(unsupported)},
        {"class C without consent awaits it, before the host version",
         [&](LoaderHarness& h, ExtensionManifest& m) {
             // The runner mode would also be refused as unsupported, so awaitingConsent shows that
             // consent is asked for before the mode is judged.
             classify(h, TrustClass::classC, ExecutionMode::xpcRunner);
             tooNewAndUnlocalised(m);
         },
         true, false, ActivationStatus::awaitingConsent()},
        {"class C with consent is still refused",
         [&](LoaderHarness& h, ExtensionManifest& m) {
             // Consent only lifts the waiting. The candidate then goes on to the mode check and
             // fails there like the others.
             classify(h, TrustClass::classC, ExecutionMode::xpcRunner);
             h.consent->grantConsent(clockID);
             tooNewAndUnlocalised(m);
         },
         true, false, ActivationStatus::failedToLoad(unsupported)},
        {"class C with no consent store is refused rather than awaiting",
         [&](LoaderHarness& h, ExtensionManifest&) {
             classify(h, TrustClass::classC, ExecutionMode::xpcRunner);
             // Rebuilds the loader with null in place of the consent store but on the same host,
             // classifier and ledger, so the assertions on the harness still see its effects. With
             // no store to wait for, the answer is the unsupported message and not
             // awaitingConsent.
             h.loader = std::make_unique<ExtensionLoader>(h.host, h.classifier, h.ledger,
                                                          SemanticVersion{1, 0, 0}, nullptr);
         },
         true, false, ActivationStatus::failedToLoad(unsupported)},
        {"a newer patch level is needed, before the strings",
         [](LoaderHarness&, ExtensionManifest& m) {
             // One patch level is enough to refuse, and the empty English strings show that the
             // version is compared first.
             m.minimumHostVersion = SemanticVersion{1, 0, 1};
             m.strings.en.clear();
         },
         false, false, ActivationStatus::failedToLoad(newerHost)},
        {"a newer minor version is needed",
         [](LoaderHarness&, ExtensionManifest& m) {
             // The patch number is 0 here, so it is the minor number that decides.
             m.minimumHostVersion = SemanticVersion{1, 1, 0};
         },
         false, false, ActivationStatus::failedToLoad(newerHost)},
        {"the host's own version suffices, but there are no English strings",
         [](LoaderHarness&, ExtensionManifest& m) {
             // A German title does not make up for missing English strings: the check looks at the
             // English table, whatever other locales hold.
             m.strings.en.clear();
             m.strings.locales["de"] = {{"title", "Uhr"}};
         },
         false, false, ActivationStatus::missingLocalization()},
        {"an activation that throws", [](LoaderHarness&, ExtensionManifest&) {}, false, true,
         ActivationStatus::crashedOnActivate()},
        {"every check passes", [](LoaderHarness&, ExtensionManifest&) {}, false, false,
         ActivationStatus::active()},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Recorded failures, consents and statuses stay in the harness, so sharing one would let a
        // case change the outcome of the next.
        LoaderHarness h;
        ExtensionManifest manifest = makeManifest(clockID, {Kind::itemSource});
        c.arrange(h, manifest);
        const bool throws = c.activationThrows;
        const auto candidate = h.candidate(
            manifest,
            [throws](const Context& context) {
                (void)context->sources()->registerSource(std::make_shared<NamedSource>("clock"));
                // The source registered just before must be gone afterwards, which the count of
                // live sources checks below.
                if (throws) {
                    throw std::runtime_error("broken");
                }
            },
            c.withImage);

        const ActivationStatus status = h.loader->load(candidate);

        EXPECT_EQ(status, c.expected);
        // The status is recorded for refused candidates as well as returned. The presence check
        // comes first because at() throws on a missing key.
        ASSERT_TRUE(h.loader->statuses().contains(clockID));
        EXPECT_EQ(h.loader->statuses().at(clockID), c.expected);
        // A crash counts as activated here, because the extension is built before its activation
        // runs. Both outcomes therefore leave a "make:" entry in the journal.
        const bool activated = c.expected == ActivationStatus::active() ||
                               c.expected == ActivationStatus::crashedOnActivate();
        EXPECT_EQ(std::ranges::find(*h.journal, "make:" + clockID) != h.journal->end(), activated)
            << "a refused candidate is never built";
        EXPECT_EQ(h.loader->hasLiveContributions(clockID),
                  c.expected == ActivationStatus::active());
        EXPECT_EQ(h.resolution->sourceRegistry.live.size(),
                  c.expected == ActivationStatus::active() ? 1u : 0u);
        // This depends on the image alone and not on the outcome: the candidate refused for its
        // patch level has no image, so its manifest is kept all the same.
        EXPECT_EQ(h.loader->manifests().contains(clockID), !c.withImage)
            << "only candidates without an image have their manifest kept";
        EXPECT_EQ(h.ledger->isQuarantined(clockID), c.expected == ActivationStatus::quarantined())
            << "the loader never records a crash";
    }
}

TEST(ActivationStatus, EqualityComparesTheCaseAndTheFailureMessage) {
    EXPECT_EQ(ActivationStatus::failedToLoad("a"), ActivationStatus::failedToLoad("a"));
    EXPECT_NE(ActivationStatus::failedToLoad("a"), ActivationStatus::failedToLoad("b"));
    // An empty message does not make a failure equal to a state that has no message, since the
    // case is compared too.
    EXPECT_NE(ActivationStatus::failedToLoad(""), ActivationStatus::inactive());
    EXPECT_NE(ActivationStatus::active(), ActivationStatus::inactive());
    EXPECT_NE(ActivationStatus::quarantined(), ActivationStatus::awaitingConsent());
    EXPECT_EQ(ActivationStatus::failedToLoad("x").description(), "failedToLoad(x)");
}

// ---------------------------------------------------------------------------------------------
// Gates

TEST(ExtensionLoader, AnUndeclaredSoftGatedKindReturnsNormallyButWithdrawsTheWholeActivation) {
    // Each row is tried from a manifest that declares only item sources. The refusal marks the
    // activation as violated, and the loader acts on that once the activation has returned,
    // withdrawing the accepted sources as well.
    for (const auto& row : softRegistrations()) {
        SCOPED_TRACE(row.name);
        LoaderHarness h;
        bool returned = false;
        const auto candidate =
            h.candidate(makeManifest(clockID, {Kind::itemSource}), [&](const Context& context) {
                (void)context->sources()->registerSource(std::make_shared<NamedSource>("a"));
                const Token token = row.perform(context);
                // A thrown error would end in crashedOnActivate too, so this flag is what shows
                // that the refused call returned normally and with a token.
                returned = token != nullptr;
                token->dispose(); // the refused token does nothing, whatever it is asked
                (void)context->sources()->registerSource(std::make_shared<NamedSource>("b"));
            });

        EXPECT_EQ(h.loader->load(candidate), ActivationStatus::crashedOnActivate());
        EXPECT_TRUE(returned);
        EXPECT_FALSE(row.reachedHost(h)) << "an undeclared kind registers nothing";
        EXPECT_TRUE(h.resolution->sourceRegistry.live.empty());
        // The source registered after the refusal appears as well, so the activation went on
        // undisturbed. Sources leave their journal entry on withdrawal, which is why "b" stands
        // before "a".
        EXPECT_EQ(afterFirst(h.journal, "make:" + clockID),
                  (std::vector<std::string>{"source:b", "source:a"}));
        EXPECT_FALSE(h.loader->hasLiveContributions(clockID));
    }
}

TEST(ExtensionLoader, DeclaredKindsRegisterWithTheHostUntilTheExtensionIsDeactivated) {
    for (const auto& row : everyRegistration()) {
        // Skips the layout manager and the view factory, which have no probe. The layout manager
        // would also throw here, since its registration is refused even when declared.
        if (!row.reachedHost) {
            continue;
        }
        SCOPED_TRACE(row.name);
        LoaderHarness h;
        // The activation drops its token at once, so the later withdrawal has to come from the
        // token the loader holds.
        const auto candidate =
            h.candidate(makeManifest(clockID, {row.kind}),
                        [&](const Context& context) { (void)row.perform(context); });

        EXPECT_EQ(h.loader->load(candidate), ActivationStatus::active());
        EXPECT_TRUE(row.reachedHost(h));
        EXPECT_TRUE(h.loader->deactivate(clockID));
        EXPECT_FALSE(row.reachedHost(h)) << "the token was not kept for the rollback";
        EXPECT_EQ(h.loader->statuses().at(clockID), ActivationStatus::inactive());
    }
}

TEST(ExtensionLoader, AnUndeclaredHardGatedKindThrowsAndACaughtRefusalStillLoads) {
    for (const auto& row : hardRegistrations()) {
        SCOPED_TRACE(row.name);
        LoaderHarness h;
        std::optional<ExtensionError> caught;
        // Declares everything else, so only the missing kind can explain the refusal.
        std::vector<Kind> others;
        // Sixteen kinds less the row's own leaves fifteen declared.
        std::ranges::copy_if(allKinds, std::back_inserter(others),
                             [&](Kind k) { return k != row.kind; });
        const auto candidate = h.candidate(makeManifest(clockID, others), [&](const Context& c) {
            try {
                (void)row.perform(c);
            } catch (const ExtensionError& error) {
                // Catching inside the activation keeps the error from the loader. Unlike a
                // soft-gated refusal it leaves no violation behind, so the load ends as active.
                caught = error;
            }
        });

        EXPECT_EQ(h.loader->load(candidate), ActivationStatus::active());
        ASSERT_TRUE(caught.has_value());
        // For the layout manager this also fixes the order: the missing declaration is reported,
        // not layoutManagerAlreadyRegistered, so the gate comes before the rule.
        EXPECT_EQ(*caught, ExtensionError::undeclaredContribution(row.kind));
        if (row.reachedHost) {
            EXPECT_FALSE(row.reachedHost(h));
        }
    }
}

// All kinds are declared, so the gates let each call through and an error can only come from the
// rule behind them.
TEST(ExtensionLoader, RegistrationRulesRefuseWithTheirErrors) {
    struct RuleCase {
        const char* name;
        std::function<void(const Context&)> perform;
        // Empty when the registration must be accepted.
        std::optional<ExtensionError> expected;
    };
    // The namespace ends with a dot: "app.vorlane.clockwork.tick" begins with "app.vorlane.clock"
    // but is refused, because "w" follows where the dot should be. For the sources the first "s"
    // is accepted and the second refused. The key "listing" clashes with the service the harness
    // has already published.
    const std::vector<RuleCase> cases = {
        {"command of the extension's own namespace",
         [](const Context& c) {
             (void)c->commands()->registerCommand(clockID + ".tick", doNothing);
         },
         std::nullopt},
        {"command whose identifier only begins with the extension's",
         [](const Context& c) {
             (void)c->commands()->registerCommand(clockID + "work.tick", doNothing);
         },
         ExtensionError::commandIDPrefixViolation(clockID + "work.tick")},
        {"declared command outside the namespace",
         [](const Context& c) {
             (void)c->commands()->registerCommand("app.vorlane.other.tick", "Tick", "cmd+t",
                                                  doNothing);
         },
         ExtensionError::commandIDPrefixViolation("app.vorlane.other.tick")},
        {"decoration named exactly like the extension",
         [](const Context& c) {
             (void)c->contribute(
                 Contribution::itemDecoration(std::make_shared<NamedDecoration>(clockID)));
         },
         ExtensionError::decorationIDPrefixViolation(clockID)},
        {"badge kind owned by another extension",
         [](const Context& c) {
             (void)c->contribute(Contribution::badgeKind(badge("alarm", "app.vorlane.other")));
         },
         ExtensionError::badgeKindOwnerViolation("alarm")},
        {"layout manager",
         [](const Context& c) { (void)c->layout()->registerLayoutManager(nullptr); },
         ExtensionError::layoutManagerAlreadyRegistered()},
        {"second source with the same identifier",
         [](const Context& c) {
             (void)c->sources()->registerSource(std::make_shared<NamedSource>("s"));
             (void)c->sources()->registerSource(std::make_shared<NamedSource>("s"));
         },
         ExtensionError::duplicateSourceID("s")},
        {"service under a key already published",
         [](const Context& c) {
             (void)c->hostServices()->registerService(makeHostService(std::make_shared<int>(1)),
                                                      "listing");
         },
         ExtensionError::duplicateServiceKey("listing")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case keeps an accepted command or source from causing a duplicate
        // error in a later one.
        LoaderHarness h;
        std::optional<ExtensionError> caught;
        const auto candidate =
            h.candidate(makeManifest(clockID, allKinds), [&](const Context& context) {
                try {
                    c.perform(context);
                } catch (const ExtensionError& error) {
                    caught = error;
                }
            });
        EXPECT_EQ(h.loader->load(candidate), ActivationStatus::active());
        // Compares optionals, so an unexpected error fails the accepted case just as a missing
        // error fails the others.
        EXPECT_EQ(caught, c.expected);
    }
}

// The same refusal that is harmless when caught ends the activation when it leaves it: the loader
// catches the error, withdraws source "a" and reports a crash.
TEST(ExtensionLoader, AnUncaughtRegistrationErrorEndsAsCrashed) {
    LoaderHarness h;
    const auto candidate =
        h.candidate(makeManifest(clockID, {Kind::itemSource}), [](const Context& c) {
            (void)c->sources()->registerSource(std::make_shared<NamedSource>("a"));
            (void)c->commands()->registerCommand(clockID + ".tick", doNothing); // undeclared
        });
    EXPECT_EQ(h.loader->load(candidate), ActivationStatus::crashedOnActivate());
    EXPECT_TRUE(h.resolution->sourceRegistry.live.empty());
}

// Regression: the loader dropped the error of a failed activation without a trace, so nothing
// told a developer why an extension ended as crashed.
TEST(ExtensionLoader, AFailedActivationSaysWhyInTheDebugLog) {
    LoaderHarness h;
    // Has to exist before the first load, since the loader writes its line during that call.
    test_support::CapturedDebugLog log;
    const auto broken = h.candidate(makeManifest(clockID, {}), [](const Context&) {
        throw std::runtime_error("the clock face is missing");
    });
    EXPECT_EQ(h.loader->load(broken), ActivationStatus::crashedOnActivate());
    // An int is not a std::exception and carries no text, so the loader needs a handler for
    // anything else and logs a fixed phrase instead.
    const auto odd =
        h.candidate(makeManifest("app.vorlane.odd", {}), [](const Context&) { throw 7; });
    EXPECT_EQ(h.loader->load(odd), ActivationStatus::crashedOnActivate());
    // The whole list is compared, so a second line for the same failure would break the test as
    // surely as a missing one.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "[vorlane] extension \"app.vorlane.clock\" failed to activate: the clock face "
                  "is missing",
                  "[vorlane] extension \"app.vorlane.odd\" failed to activate: an unknown "
                  "exception"}));
}

// The manifest declares nothing, yet both calls reach the resolution side and neither counts as a
// violation, so the load ends as active.
TEST(ExtensionLoader, SignalsAndDecorationInvalidationsAreNotGated) {
    LoaderHarness h;
    const auto candidate = h.candidate(makeManifest(clockID, {}), [](const Context& c) {
        c->sources()->signal("clock");
        c->invalidateDecoration(clockID + ".hands");
    });
    EXPECT_EQ(h.loader->load(candidate), ActivationStatus::active());
    EXPECT_EQ(h.resolution->sourceRegistry.signals, (std::vector<std::string>{"clock"}));
    EXPECT_EQ(h.resolution->invalidated, (std::vector<std::string>{clockID + ".hands"}));
}

// ---------------------------------------------------------------------------------------------
// Rollback

TEST(ExtensionLoader, AFailedActivationWithdrawsEveryRegistrationLastFirst) {
    struct FailureCase {
        const char* name;
        // Called last in the activation, when two sources and one registration through the proxy
        // are already in place.
        std::function<void(const Context&, ListingService::Proxy&)> fail;
    };
    // Only the first case throws. The other two return normally and leave a violation, one on the
    // context and one on the service's proxy, so the loader has to look at both before it accepts
    // the activation.
    const std::vector<FailureCase> cases = {
        {"activation throws",
         [](const Context&, ListingService::Proxy&) { throw std::logic_error("broken"); }},
        {"an undeclared soft-gated kind",
         [](const Context& c, ListingService::Proxy&) {
             (void)c->chrome()->registerStrategy(std::make_shared<PlainChrome>());
         }},
        {"a service proxy's gate is violated",
         [](const Context&, ListingService::Proxy& proxy) { proxy.violate(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoaderHarness h;
        const auto candidate =
            h.candidate(makeManifest(clockID, {Kind::itemSource}), [&](const Context& context) {
                (void)context->sources()->registerSource(std::make_shared<NamedSource>("a"));
                auto proxy = hostServiceAs<ListingService::Proxy>(context->service("listing"));
                // On failure this returns from the activation lambda and not from the test. The
                // load would then end as active, and the status check below fails as well.
                ASSERT_NE(proxy, nullptr);
                (void)proxy->add("through-proxy");
                (void)context->sources()->registerSource(std::make_shared<NamedSource>("b"));
                c.fail(context, *proxy);
            });

        EXPECT_EQ(h.loader->load(candidate), ActivationStatus::crashedOnActivate());
        // The proxy is withdrawn between the two sources, matching the place where it was obtained
        // and used. One reverse order thus covers direct registrations and those made through a
        // service.
        EXPECT_EQ(afterFirst(h.journal, "make:" + clockID),
                  (std::vector<std::string>{"source:b", "proxy:" + clockID, "source:a"}));
        EXPECT_TRUE(h.listing->live.empty());
        EXPECT_TRUE(h.resolution->sourceRegistry.live.empty());
        EXPECT_EQ(h.host->chrome().active(), nullptr);
        EXPECT_FALSE(h.loader->hasLiveContributions(clockID));
    }
}

TEST(ExtensionLoader, ReloadingWithdrawsThePreviousActivationBeforeBuildingTheNewOne) {
    LoaderHarness h;
    const auto candidate =
        h.candidate(makeManifest(clockID, {Kind::itemSource}), [](const Context& c) {
            (void)c->sources()->registerSource(std::make_shared<NamedSource>("a"));
            (void)c->sources()->registerSource(std::make_shared<NamedSource>("b"));
        });
    ASSERT_EQ(h.loader->load(candidate), ActivationStatus::active());
    // Leaves only the entries of the reload to compare below.
    h.journal->clear();

    // Were the earlier instance kept, the new one's sources would clash with duplicateSourceID.
    EXPECT_EQ(h.loader->load(candidate), ActivationStatus::active());
    // Both withdrawals come before "make:", so at no time do two instances of the extension hold
    // registrations together.
    EXPECT_EQ(*h.journal, (std::vector<std::string>{"source:b", "source:a", "make:" + clockID}));
    EXPECT_EQ(h.resolution->sourceRegistry.live, (std::vector<std::string>{"a", "b"}));

    // A reload refused by the checks leaves the live activation alone.
    auto newer = makeManifest(clockID, {Kind::itemSource});
    newer.minimumHostVersion = SemanticVersion{2, 0, 0};
    // The checks run before anything is withdrawn. That is why a refusal returns failedToLoad
    // while sources "a" and "b" stay live.
    EXPECT_EQ(h.loader->load(h.candidate(newer, [](const Context&) {})),
              ActivationStatus::failedToLoad("needs a newer host: " + clockID));
    EXPECT_TRUE(h.loader->hasLiveContributions(clockID));
    EXPECT_EQ(h.resolution->sourceRegistry.live, (std::vector<std::string>{"a", "b"}));

    // A reload that fails in activation leaves nothing live.
    const auto broken = h.candidate(makeManifest(clockID, {}),
                                    [](const Context&) { throw std::runtime_error("broken"); });
    // Here the checks pass, so the old activation is withdrawn before the new one runs. When that
    // one throws, the old one is not brought back.
    EXPECT_EQ(h.loader->load(broken), ActivationStatus::crashedOnActivate());
    EXPECT_FALSE(h.loader->hasLiveContributions(clockID));
    EXPECT_TRUE(h.resolution->sourceRegistry.live.empty());
}

TEST(ExtensionLoader, DisablingWithdrawsEvenWhatTheUserMayNotDeactivate) {
    LoaderHarness h;
    auto pinned = makeManifest(clockID, {Kind::itemSource});
    // Makes deactivate refuse while an activation is live. It does not bind recordDisabled.
    pinned.userMayDisable = false;
    const auto candidate = h.candidate(
        pinned,
        [](const Context& c) {
            (void)c->sources()->registerSource(std::make_shared<NamedSource>("a"));
        },
        true);
    ASSERT_EQ(h.loader->load(candidate), ActivationStatus::active());

    // A refusal changes nothing: status and registrations stay as they were.
    EXPECT_FALSE(h.loader->deactivate(clockID));
    EXPECT_EQ(h.loader->statuses().at(clockID), ActivationStatus::active());
    EXPECT_TRUE(h.loader->hasLiveContributions(clockID));

    // Withdraws the live activation and records inactive in one step, without asking whether the
    // user may disable it.
    EXPECT_EQ(h.loader->recordDisabled(candidate), ActivationStatus::inactive());
    EXPECT_EQ(h.loader->statuses().at(clockID), ActivationStatus::inactive());
    EXPECT_FALSE(h.loader->hasLiveContributions(clockID));
    EXPECT_TRUE(h.resolution->sourceRegistry.live.empty());
    EXPECT_FALSE(h.loader->manifests().contains(clockID)) << "the candidate has an image";

    // Without a live activation, deactivating anything is allowed and recorded.
    EXPECT_TRUE(h.loader->deactivate("app.vorlane.never"));
    EXPECT_EQ(h.loader->statuses().at("app.vorlane.never"), ActivationStatus::inactive());

    const auto builtIn =
        h.candidate(makeManifest("app.vorlane.builtin", {}), [](const Context&) {});
    // Works for a candidate that was never loaded, and keeps its manifest because it has no image.
    EXPECT_EQ(h.loader->recordDisabled(builtIn), ActivationStatus::inactive());
    EXPECT_EQ(h.loader->manifests().at("app.vorlane.builtin"), builtIn.manifest);
}

// ---------------------------------------------------------------------------------------------
// Services

TEST(ExtensionLoader, EachLookupOfAGatingServiceGetsAProxyForTheLookingUpExtension) {
    LoaderHarness h;
    // Someone else's plain service comes back unchanged; an unknown key gives null.
    const auto plain = makeHostService(std::make_shared<int>(5));
    // Bound straight to the host and not through an extension's context, so it belongs to neither
    // of the two extensions.
    h.host->services().bind(plain, "plain");

    std::shared_ptr<HostService> seenPlain;
    // Starts out non-null, so the null checked at the end must have been written by the lookup of
    // the unknown key.
    std::shared_ptr<HostService> seenUnknown = plain;
    const auto first = h.candidate(makeManifest("app.vorlane.first", {}), [&](const Context& c) {
        seenPlain = c->service("plain");
        seenUnknown = c->service("nobody");
        // The call returns normally. The crash comes from the loader, which asks the proxies
        // handed out in this activation whether their gate was violated.
        hostServiceAs<ListingService::Proxy>(c->service("listing"))->violate();
    });
    const auto second = h.candidate(makeManifest("app.vorlane.second", {}), [](const Context& c) {
        (void)hostServiceAs<ListingService::Proxy>(c->service("listing"))->add("x");
        (void)c->service("listing");
    });

    EXPECT_EQ(h.loader->load(first), ActivationStatus::crashedOnActivate());
    // The first extension's violated gate stays violated; it must not count against the second.
    EXPECT_EQ(h.loader->load(second), ActivationStatus::active());
    // Two lookups by the second extension give two entries, so a proxy is not reused between
    // lookups. Reusing the first extension's proxy would also carry its violation over to the
    // second.
    EXPECT_EQ(h.listing->askedFor,
              (std::vector<std::string>{"app.vorlane.first", "app.vorlane.second",
                                        "app.vorlane.second"}));
    EXPECT_EQ(seenPlain, plain);
    EXPECT_EQ(seenUnknown, nullptr);
    EXPECT_EQ(h.listing->live, (std::vector<std::string>{"x"}));
}

// Regression: what an extension registered through a per-extension proxy stayed registered after
// its activation was withdrawn.
TEST(ExtensionLoader, RegistrationsThroughAServiceProxyEndWithTheActivation) {
    LoaderHarness h;
    // Held outside the activation, so the proxy object outlives the withdrawal and can be called
    // again below.
    std::shared_ptr<ListingService::Proxy> kept;
    const auto candidate = h.candidate(makeManifest(clockID, {}), [&](const Context& c) {
        kept = hostServiceAs<ListingService::Proxy>(c->service("listing"));
        (void)kept->add("a");
        (void)kept->add("b");
    });
    ASSERT_EQ(h.loader->load(candidate), ActivationStatus::active());
    EXPECT_EQ(h.listing->live, (std::vector<std::string>{"a", "b"}));

    ASSERT_TRUE(h.loader->deactivate(clockID));
    EXPECT_TRUE(h.listing->live.empty());
    (void)kept->add("late");
    // Adding through the proxy still returns without an error, but the service takes nothing in,
    // since nobody would be left to withdraw it.
    EXPECT_TRUE(h.listing->live.empty()) << "the proxy outlived its activation";
}

// ---------------------------------------------------------------------------------------------
// Contexts kept after the activation

TEST(ExtensionLoader, AContextKeptWhileLiveRegistersIntoTheActivation) {
    LoaderHarness h;
    Context kept;
    const auto candidate =
        h.candidate(makeManifest(clockID, {Kind::itemSource}), [&](const Context& c) { kept = c; });
    ASSERT_EQ(h.loader->load(candidate), ActivationStatus::active());
    (void)kept->sources()->registerSource(std::make_shared<NamedSource>("later"));
    // Registered after load had returned, yet admitted, because the activation was still live.
    EXPECT_EQ(h.resolution->sourceRegistry.live, (std::vector<std::string>{"later"}));
    ASSERT_TRUE(h.loader->deactivate(clockID));
    // The late source had joined the same rollback as those made during activation, so
    // deactivating withdraws it too.
    EXPECT_TRUE(h.resolution->sourceRegistry.live.empty());
}

// Regression: a context kept past the end of its activation went on registering, and nothing
// would ever withdraw those registrations.
TEST(ExtensionLoader, AContextKeptAfterItsActivationEndedRegistersNothing) {
    // One way for an activation to end. Each is combined with all fifteen registrations, which
    // makes sixty runs on separate harnesses.
    struct Ending {
        const char* name;
        bool activationThrows;
        // Brings the ending about after the load. It is empty for the crash, where load itself has
        // already ended the activation.
        std::function<void(LoaderHarness&, const ExtensionCandidate&)> end;
    };
    const std::vector<Ending> endings = {
        {"deactivated", false,
         [](LoaderHarness& h, const ExtensionCandidate&) {
             ASSERT_TRUE(h.loader->deactivate(clockID));
         }},
        {"disabled", false,
         [](LoaderHarness& h, const ExtensionCandidate& c) { (void)h.loader->recordDisabled(c); }},
        {"replaced by a reload", false,
         [](LoaderHarness& h, const ExtensionCandidate& c) {
             ASSERT_EQ(h.loader->load(c), ActivationStatus::active());
         }},
        {"crashed on activation", true, [](LoaderHarness&, const ExtensionCandidate&) {}},
    };
    for (const auto& ending : endings) {
        for (const auto& row : everyRegistration()) {
            SCOPED_TRACE(std::string(ending.name) + ", " + row.name);
            LoaderHarness h;
            // A reload activates the extension a second time and adds a second context. The first
            // element belongs to the activation that ended.
            std::vector<Context> contexts;
            const bool throws = ending.activationThrows;
            // The activation registers nothing itself, so whatever the probes find in the host
            // must come from the stale context. That holds for the reload as well, where a second
            // activation is live.
            const auto candidate =
                h.candidate(makeManifest(clockID, allKinds), [&contexts, throws](const Context& c) {
                    contexts.push_back(c);
                    if (throws) {
                        throw std::runtime_error("broken");
                    }
                });
            (void)h.loader->load(candidate);
            ending.end(h, candidate);
            const Context stale = contexts.front();

            Token token;
            // Hard-gated rows do not throw here, and neither does the layout manager, which is
            // refused while an activation is open. The check for an ended activation therefore
            // comes before gates and rules and answers with a token that does nothing.
            EXPECT_NO_THROW(token = row.perform(stale));
            ASSERT_NE(token, nullptr);
            if (row.reachedHost) {
                EXPECT_FALSE(row.reachedHost(h)) << "the ended activation registered";
            }
            // An ended context still hands out a proxy for the service, but one whose
            // registrations go nowhere.
            auto proxy = hostServiceAs<ListingService::Proxy>(stale->service("listing"));
            (void)proxy->add("late");
            EXPECT_TRUE(h.listing->live.empty());
        }
    }
}

TEST(ExtensionLoader, ARegistryKeptPastItsContextRegistersNothing) {
    LoaderHarness h;
    std::shared_ptr<ChromeRegistry> chrome;
    // Only the registries are kept, not the context. A context kept while its activation is live
    // can still register, as tested above, so the difference here is the context and not the
    // activation.
    std::shared_ptr<SourceRegistration> sources;
    const auto candidate = h.candidate(
        makeManifest(clockID, {Kind::chromeStrategy, Kind::itemSource}), [&](const Context& c) {
            chrome = c->chrome();
            sources = c->sources();
            EXPECT_EQ(c->chrome(), chrome) << "a slot's registry is made once";
        });
    ASSERT_EQ(h.loader->load(candidate), ActivationStatus::active());
    // The loader and the extension dropped the context; the registries must not reach it.
    EXPECT_NO_THROW((void)chrome->registerStrategy(std::make_shared<PlainChrome>()));
    EXPECT_NO_THROW((void)sources->registerSource(std::make_shared<NamedSource>("late")));
    // The activation is still live at this point: nothing was deactivated, and the calls had no
    // effect only because the context is gone.
    EXPECT_EQ(h.host->chrome().active(), nullptr);
    EXPECT_TRUE(h.resolution->sourceRegistry.live.empty());
}

// Chains that outlive the activation call hold their source registry weakly and signal through
// it later, when the loader has long let go of the context.
TEST(ExtensionLoader, AWeaklyHeldSourceRegistrySignalsUntilTheActivationEnds) {
    LoaderHarness h;
    // Weak, so the test adds no owner of its own and can tell whether the activation still holds
    // the registry.
    std::weak_ptr<SourceRegistration> sources;
    const auto candidate = h.candidate(makeManifest(clockID, {Kind::itemSource}),
                                       [&](const Context& c) { sources = c->sources(); });
    ASSERT_EQ(h.loader->load(candidate), ActivationStatus::active());

    auto live = sources.lock();
    ASSERT_NE(live, nullptr) << "the activation keeps the registry";
    // Signalling works without the context, whereas registering through the same registry would do
    // nothing.
    live->signal("clock.source");
    EXPECT_EQ(h.resolution->sourceRegistry.signals, (std::vector<std::string>{"clock.source"}));

    ASSERT_TRUE(h.loader->deactivate(clockID));
    live->signal("clock.source"); // a signal registers nothing, so it still passes
    EXPECT_EQ(h.resolution->sourceRegistry.signals.size(), 2u);
    // The test's own strong reference has to go first, or the registry could not expire whatever
    // the activation did.
    live.reset();
    EXPECT_TRUE(sources.expired()) << "the ended activation no longer keeps it";
}

// Works on a context and its rollback directly, without the loader, to show what passes between
// them: admitted tokens are stored, refused ones are not, and running the rollback closes the
// context.
TEST(LoadedContext, KeepsAdmittedTokensButNotTheTokensOfARefusal) {
    LoaderHarness h;
    auto manifest = makeManifest(clockID, {Kind::viewFactory, Kind::inputBinding});
    // Shared by the context, which adds tokens to it, and the test, which reads and runs it.
    auto rollback = std::make_shared<Rollback>(manifest);
    auto context = LoadedContext::create(manifest, h.host, rollback);

    const Token factory = context->viewFactories()->registerFactory("dial", nullptr);
    const Token bindings = context->inputBindings()->registerBindings({});
    // Compares pointers, so the token handed to the extension is the very one kept for withdrawal,
    // in the order of registration. An empty list of bindings still yields a token.
    EXPECT_EQ(rollback->disposables(), (std::vector<Token>{factory, bindings}));
    EXPECT_FALSE(context->isViolated());

    // The manifest lacks the chrome kind, so this call gets a token back but the rollback stays at
    // two entries.
    const Token refused = context->chrome()->registerStrategy(std::make_shared<PlainChrome>());
    EXPECT_EQ(rollback->disposables().size(), 2u);
    // The refusal came from the context's own gate and not from a service's proxy, and it counts
    // towards isViolated as well.
    EXPECT_TRUE(context->directGateViolated());
    EXPECT_TRUE(context->isViolated());

    rollback->run();
    // The context object still exists, as the test holds it, but running the rollback has closed
    // it.
    EXPECT_FALSE(context->isOpen());
    EXPECT_TRUE(rollback->disposables().empty());
    rollback->run(); // running again is harmless
}

// Only the first argument is null and the other registries are real, so that null alone can
// explain the exception.
TEST(ExtensionHostRegistries, RefusesAMissingRegistry) {
    EXPECT_THROW(
        ExtensionHostRegistries::forTesting(nullptr, ChromeStrategyRegistry::create(),
                                            std::make_shared<ExpansionStrategyRegistry>(),
                                            std::make_shared<CommandRegistryHost>("app.vorlane"),
                                            std::make_shared<InputBindingUnionRegistry>(),
                                            std::make_shared<BarSurfaceBindingUnionRegistry>(),
                                            std::make_shared<GestureBindingUnionRegistry>(), {},
                                            std::make_shared<DeclaredSettingsPaneRegistry>(),
                                            std::make_shared<BadgeKindUnionRegistry>()),
        std::invalid_argument);
}

} // namespace
} // namespace vorlane

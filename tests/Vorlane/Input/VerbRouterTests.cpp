// The verb router: an item's own handler wins over the built-in ones (a failing one still ends
// the verb, logged), the built-in handlers are tried in their fixed order with exact verbs, an
// empty slot does nothing but for the application verbs, which then count as done; the titles
// and order of verb rows; the application verb slot over the application commands.
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include "tests/Support/CancelWhileWaiting.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Input/InputTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::input {
namespace {

using namespace std::chrono_literals;

constexpr const char* kVerb = "org.example.verb.refresh";

platform::Task<void> succeed() {
    co_return;
}

platform::Task<void> fail() {
    throw std::runtime_error("the feed is unreachable");
    co_return;
}

// Suspends far longer than any test runs, so only a cancellation ends it early.
platform::Task<void> sleepLong(platform::Executor* executor) {
    co_await platform::sleepFor(*executor, 1h);
}

using Trace = std::shared_ptr<std::vector<std::string>>;

class RecordingTrash final : public TrashService {
public:
    explicit RecordingTrash(Trace trace) : trace_(std::move(trace)) {}
    bool isEmpty() const override { return holdsNothing; }
    platform::Task<void> trash(std::vector<std::string> paths) override {
        for (const auto& path : paths) {
            trace_->push_back("trash " + path);
        }
        co_return;
    }
    platform::Task<void> empty() override {
        trace_->push_back("empty trash");
        co_return;
    }
    void open() override {}
    std::shared_ptr<platform::Disposable> onChange(std::function<void()>) override {
        return std::make_shared<platform::NullDisposable>();
    }

    bool holdsNothing = false;

private:
    Trace trace_;
};

platform::Task<bool> answering(Trace trace, std::string line, bool answer) {
    trace->push_back(std::move(line));
    co_return answer;
}

platform::Task<void> noting(Trace trace, std::string line) {
    trace->push_back(std::move(line));
    co_return;
}

platform::Task<void> vendedRun(Trace trace, std::string verb, bool fails) {
    trace->push_back("vended " + verb);
    if (fails) {
        throw std::runtime_error("the item is gone");
    }
    co_return;
}

platform::Task<std::optional<SourceItem>> found(SourceItem item) {
    co_return item;
}

class VerbRouterTest : public vorlane::test_support::ExecutorFixture {
protected:
    // A router whose services and every slot write what they are asked into the trace; the
    // window service's calls are copied in after each verb.
    std::shared_ptr<VerbRouter> makeRouter(bool withSlots = true) {
        auto router = VerbRouter::create(windows, std::make_shared<RecordingTrash>(trace));
        if (!withSlots) {
            return router;
        }
        const Trace t = trace;
        router->focusAddToSet = [t](const ItemIdentity& i) { t->push_back("focus " + i.token); };
        router->focusToggleNeverHide = [t](const ItemIdentity& i) {
            t->push_back("never hide " + i.token);
        };
        router->applicationVerb = [t, this](ApplicationVerb verb, ItemIdentity i) {
            return answering(t,
                             "application " + ApplicationVerbs::capabilityKey(verb) + " " + i.token,
                             applicationVerbAnswer);
        };
        router->toggleApplicationKept = [t](const ItemIdentity& i) {
            t->push_back("keep " + i.token);
        };
        router->folderSortKeyWrite = [t](FolderSortKey key, const ItemIdentity& i) {
            t->push_back("sort key " + toString(key) + " " + i.token);
        };
        router->folderSortDirectionWrite = [t](FolderSortDirection direction,
                                               const ItemIdentity& i) {
            t->push_back("direction " + toString(direction) + " " + i.token);
        };
        router->folderPresentationWrite = [t](FolderPresentation presentation,
                                              const ItemIdentity& i) {
            t->push_back("presentation " + toString(presentation) + " " + i.token);
        };
        router->revealFile = [t](const std::string& url) { t->push_back("reveal " + url); };
        router->openWithChosenApplication = [t](std::string url) {
            return noting(t, "open with " + url);
        };
        return router;
    }

    // Runs one verb to its end; what the services and slots were asked, in order.
    std::vector<std::string> run(const std::shared_ptr<VerbRouter>& router, const std::string& verb,
                                 const std::string& token,
                                 std::optional<SourceItem> item = std::nullopt) {
        trace->clear();
        windows->calls.clear();
        auto handle = platform::spawn(executor, [router, verb, token, item] {
            return router->invoke(verb, ItemIdentity{token}, item);
        });
        executor.runUntilIdle();
        EXPECT_TRUE(handle.isFinished()) << verb;
        std::vector<std::string> asked = windows->calls;
        asked.insert(asked.end(), trace->begin(), trace->end());
        return asked;
    }

    // An item that vends `verb`, noting each run.
    SourceItem vending(const std::string& token, const std::string& verb, bool fails = false) {
        auto item = test_support::plainItem(token);
        const Trace t = trace;
        item.capabilities.vend(verb, std::function<platform::Task<void>()>(
                                         [t, verb, fails] { return vendedRun(t, verb, fails); }));
        return item;
    }

    Trace trace = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<test_support::FocusOrderWindows> windows =
        std::make_shared<test_support::FocusOrderWindows>();
    bool applicationVerbAnswer = true;
};

TEST_F(VerbRouterTest, TheBuiltInHandlersActOnExactVerbsOnly) {
    struct Case {
        const char* verb;
        const char* token;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases{
        {"activate", "window:org.a:1", {"raise window:org.a:1"}},
        {"app.vorlane.window.close", "window:org.a:1", {"close window:org.a:1"}},
        {"app.vorlane.window.minimize", "window:org.a:1", {"minimize window:org.a:1"}},
        {"app.vorlane.trash.empty", "type:trash", {"empty trash"}},
        {"app.vorlane.file.reveal", "folder:/home/u/Work", {"reveal file:///home/u/Work"}},
        {"app.vorlane.file.reveal",
         "document:/home/u/a b.txt",
         {"reveal file:///home/u/a%20b.txt"}},
        {"app.vorlane.file.reveal", "document:", {}},
        {"app.vorlane.file.reveal", "volume:/media/usb", {}},
        {"app.vorlane.file.reveal", "window:org.a:1", {}},
        {"app.vorlane.file.openWith", "document:/home/u/a.txt", {"open with file:///home/u/a.txt"}},
        {"app.vorlane.file.trash", "document:/home/u/a.txt", {"trash /home/u/a.txt"}},
        {"app.vorlane.file.trash", "bundle:org.a", {}},
        {"app.vorlane.focus.add-to-set", "bundle:org.a", {"focus bundle:org.a"}},
        {"app.vorlane.focus.toggle-never-hide", "bundle:org.a", {"never hide bundle:org.a"}},
        {"app.vorlane.applicationverbs.keep-on-bar", "bundle:org.a", {"keep bundle:org.a"}},
        {"app.vorlane.applicationverbs.hideOthers",
         "window:org.a:1",
         {"application app.vorlane.applicationverbs.hideOthers window:org.a:1"}},
        {"app.vorlane.applicationverbs.Quit", "window:org.a:1", {}},
        {"folder.sort.dateAdded", "folder:/f", {"sort key dateAdded folder:/f"}},
        {"folder.sort.Name", "folder:/f", {}},
        {"folder.sort.name ", "folder:/f", {}},
        {"folder.direction.descending", "folder:/f", {"direction descending folder:/f"}},
        {"folder.presentation.grid", "folder:/f", {"presentation grid folder:/f"}},
        {"folder.presentation.", "folder:/f", {}},
        {"org.example.unknown", "window:org.a:1", {}},
        {"Activate", "window:org.a:1", {}},
    };
    const auto router = makeRouter();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + " on " + c.token);
        EXPECT_EQ(run(router, c.verb, c.token), c.asked);
    }
}

TEST_F(VerbRouterTest, AnItemsOwnHandlerRunsFirstAndOnlyAnItemWithoutOneFallsBack) {
    struct Case {
        const char* name;
        std::string verb;
        bool giveItem;
        bool resolverFinds;
        bool vends;
        bool fails;
        std::vector<std::string> asked;
    };
    const std::string close = "app.vorlane.window.close";
    const std::string empty = "app.vorlane.trash.empty";
    const std::string keep = "app.vorlane.applicationverbs.keep-on-bar";
    const std::vector<Case> cases{
        {"the given item closes itself", close, true, false, true, false, {"vended " + close}},
        {"no item and no resolver: the window service closes",
         close,
         false,
         false,
         false,
         false,
         {"close window:org.a:1"}},
        {"the resolver's item closes itself", close, false, true, true, false, {"vended " + close}},
        {"an item vending nothing else falls back",
         close,
         true,
         false,
         false,
         false,
         {"close window:org.a:1"}},
        {"a failing handler still suppresses the built-in",
         empty,
         true,
         false,
         true,
         true,
         {"vended " + empty}},
        {"activation goes to the item before the window",
         "activate",
         true,
         false,
         true,
         false,
         {"vended activate"}},
        {"the keep row comes before the application verbs",
         keep,
         true,
         false,
         false,
         false,
         {"keep window:org.a:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto router = makeRouter();
        vorlane::test_support::CapturedDebugLog log;
        const auto item = c.vends ? vending("window:org.a:1", c.verb, c.fails)
                                  : vending("window:org.a:1", "org.example.other");
        if (c.resolverFinds) {
            router->liveItemResolver = [item](ItemIdentity) { return found(item); };
        }
        EXPECT_EQ(
            run(router, c.verb, "window:org.a:1", c.giveItem ? std::optional(item) : std::nullopt),
            c.asked);
        const bool logged = std::find(log.lines.begin(), log.lines.end(),
                                      "[vorlane] vended handler for " + c.verb +
                                          " failed: the item is gone") != log.lines.end();
        EXPECT_EQ(logged, c.fails) << ::testing::PrintToString(log.lines);
    }
}

TEST_F(VerbRouterTest, AForceQuitRecordsItsOutcomeAndAnAbsentHandlerCountsAsSuccess) {
    const std::string forceQuit = "app.vorlane.applicationverbs.forceQuit";
    const std::string quit = "app.vorlane.applicationverbs.quit";

    const auto bare = makeRouter(false);
    EXPECT_EQ(bare->lastForceQuitSucceeded(), std::nullopt);
    run(bare, quit, "bundle:org.a");
    EXPECT_EQ(bare->lastForceQuitSucceeded(), std::nullopt) << "a quit records nothing";
    run(bare, forceQuit, "bundle:org.a");
    EXPECT_EQ(bare->lastForceQuitSucceeded(), true);

    const auto router = makeRouter();
    applicationVerbAnswer = false;
    EXPECT_EQ(run(router, forceQuit, "bundle:org.a"),
              (std::vector<std::string>{"application " + forceQuit + " bundle:org.a"}));
    EXPECT_EQ(router->lastForceQuitSucceeded(), false);
    run(router, quit, "bundle:org.a");
    EXPECT_EQ(router->lastForceQuitSucceeded(), false) << "a later quit leaves it alone";
    applicationVerbAnswer = true;
    run(router, forceQuit, "bundle:org.a");
    EXPECT_EQ(router->lastForceQuitSucceeded(), true);
}

TEST_F(VerbRouterTest, AnEmptySlotMakesItsVerbDoNothing) {
    const auto router = makeRouter(false);
    for (const char* verb :
         {"app.vorlane.file.reveal", "app.vorlane.file.openWith", "app.vorlane.focus.add-to-set",
          "app.vorlane.applicationverbs.keep-on-bar", "folder.sort.kind"}) {
        SCOPED_TRACE(verb);
        EXPECT_TRUE(run(router, verb, "folder:/f").empty());
    }
    EXPECT_EQ(run(router, "app.vorlane.file.trash", "folder:/f"),
              (std::vector<std::string>{"trash /f"}))
        << "moving to the trash needs no slot";
}

TEST_F(VerbRouterTest, VerbRowsHaveTheirTitlesAndOrder) {
    struct Case {
        const char* verb;
        const char* token;
        std::string title;
        std::int64_t order;
    };
    constexpr auto last = std::numeric_limits<std::int64_t>::max();
    const std::vector<Case> cases{
        {"activate", "type:trash", "Open", 0},
        {"activate", "bundle:org.a", "Activate", 0},
        {"activate", "window:org.a:1", "Activate", 0},
        {"app.vorlane.window.minimize", "window:org.a:1", "Minimize", 1},
        {"app.vorlane.trash.empty", "type:trash", "Empty Trash", 1},
        {"app.vorlane.window.close", "window:org.a:1", "Close", 2},
        {"app.vorlane.file.reveal", "document:/a", "Reveal in Files", 3},
        {"app.vorlane.file.openWith", "document:/a", "Open With\xE2\x80\xA6", 4},
        {"app.vorlane.file.trash", "document:/a", "Move to Trash", 5},
        {"folder.sort.name", "folder:/f", "folder.sort.name", last},
        {"app.vorlane.applicationverbs.quit", "bundle:org.a", "app.vorlane.applicationverbs.quit",
         last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + " on " + c.token);
        EXPECT_EQ(VerbRouter::rowTitle(c.verb, ItemIdentity{c.token}), c.title);
        EXPECT_EQ(VerbRouter::rowOrder(c.verb), c.order);
    }
}

TEST_F(VerbRouterTest, EmptyTrashCanBeChosenOnlyWhileTheTrashHoldsSomething) {
    const auto trash = std::make_shared<RecordingTrash>(trace);
    const auto router = VerbRouter::create(windows, trash);
    EXPECT_TRUE(router->rowEnabled("app.vorlane.trash.empty"));
    trash->holdsNothing = true;
    EXPECT_FALSE(router->rowEnabled("app.vorlane.trash.empty"));
    EXPECT_TRUE(router->rowEnabled("app.vorlane.window.close")) << "other rows have no rule";
    EXPECT_FALSE(VerbRouter::create(windows, nullptr)->rowEnabled("app.vorlane.trash.empty"))
        << "without a trash there is nothing to empty";
}

TEST_F(VerbRouterTest, TheApplicationVerbSlotActsOnTheApplicationAnIdentityNames) {
    const auto desktop = platform::SimulatedDesktop::create();
    desktop->addApplication(41, "org.example.editor");
    const auto perform =
        applicationVerbsThrough(ApplicationVerbBehavior::create(desktop, desktop, nullptr, 1));
    const auto answer = [&](ApplicationVerb verb, const std::string& token) {
        auto handle = platform::spawn(
            executor, [perform, verb, token] { return perform(verb, ItemIdentity{token}); });
        executor.runUntilIdle();
        return handle.result();
    };
    EXPECT_TRUE(answer(ApplicationVerb::forceQuit, "type:trash"));
    EXPECT_TRUE(answer(ApplicationVerb::hide, "document:/a"));
    EXPECT_TRUE(desktop->actions().empty()) << "an identity without an application acts on none";

    EXPECT_TRUE(answer(ApplicationVerb::hide, "window:org.example.editor:7"));
    ASSERT_EQ(desktop->actions().size(), 1u);
    EXPECT_EQ(desktop->actions().front().verb, "hide");
    EXPECT_EQ(desktop->actions().front().target, "application 41");
}

TEST_F(VerbRouterTest, AnItemsOwnVerbEndsAsItsHandlerDoesAndACancellationIsNoFailure) {
    enum class Ending { finished, cancelled };
    struct Case {
        const char* name;
        std::function<platform::Task<void>(platform::Executor*)> handler;
        bool cancelWhileAwaiting;
        Ending ending;
        bool logsFailure;
    };
    const std::vector<Case> cases{
        {"succeeds", [](platform::Executor*) { return succeed(); }, false, Ending::finished, false},
        {"fails", [](platform::Executor*) { return fail(); }, false, Ending::finished, true},
        {"cancelled while awaited",
         [](platform::Executor* executor) { return sleepLong(executor); }, true, Ending::cancelled,
         false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        vorlane::test_support::CapturedDebugLog log;
        const auto router = makeRouter(false);
        auto item = test_support::plainItem("org.example.feed");
        platform::Executor* executor = &this->executor;
        const auto handler = testCase.handler;
        item.capabilities.vend(kVerb, std::function<platform::Task<void>()>(
                                          [handler, executor] { return handler(executor); }));
        auto handle = platform::spawn(
            this->executor, [router, item] { return router->invoke(kVerb, item.identity, item); });
        if (testCase.cancelWhileAwaiting) {
            vorlane::test_support::cancelWhileWaiting(this->executor, handle);
        } else {
            this->executor.runUntilIdle();
        }
        ASSERT_TRUE(handle.isFinished());
        if (testCase.ending == Ending::cancelled) {
            EXPECT_THROW(handle.result(), platform::CancellationError);
        } else {
            EXPECT_NO_THROW(handle.result());
        }
        bool loggedFailure = false;
        for (const auto& line : log.lines) {
            loggedFailure = loggedFailure || line.find("failed") != std::string::npos;
        }
        EXPECT_EQ(loggedFailure, testCase.logsFailure);
    }
}

} // namespace
} // namespace vorlane::input

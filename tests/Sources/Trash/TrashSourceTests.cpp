// The trash source: its one item, the drop sequence (windows closed, volumes ejected, files
// trashed, then one signal), change notices, release, and the extension's lookups.
#include "Sources/Trash/TrashSource.h"
#include "Sources/Trash/TrashSourceExtension.h"

#include "tests/Sources/HeldItemsTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace held_test;

// The three services write into one log, so the test sees the order of the whole sequence.
struct Log {
    // One entry per service call or callback, in the order they happened, such as "close
    // window:A:1".
    std::vector<std::string> lines;
};

class FakeTrash final : public TrashService, public HostService {
public:
    explicit FakeTrash(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    bool isEmpty() const override { return empty_; }
    // A whole batch becomes one line: two paths in one call give "trash a b", while two calls
    // would give two lines. That lets a test see that the files went together.
    platform::Task<void> trash(std::vector<std::string> paths) override {
        std::string line = "trash";
        for (const auto& path : paths) {
            line += " " + path;
        }
        log_->lines.push_back(line);
        co_return;
    }
    platform::Task<void> empty() override { co_return; }
    void open() override { log_->lines.push_back("open"); }
    // A handler is known by its index. Disposing the token empties the slot instead of erasing it,
    // so later indexes stay right: with handlers at 0 and 1, disposing the first leaves the second
    // at 1.
    std::shared_ptr<platform::Disposable> onChange(std::function<void()> handler) override {
        handlers_->push_back(std::move(handler));
        const std::size_t index = handlers_->size() - 1;
        return platform::makeRegistryToken<std::vector<std::function<void()>>>(
            handlers_, [index](auto& handlers) { handlers[index] = nullptr; });
    }
    void change() {
        // Disposed slots are skipped because calling an empty std::function throws. A handler must
        // not subscribe from inside this loop, since push_back may move the vector being walked.
        for (const auto& handler : *handlers_) {
            if (handler) {
                handler();
            }
        }
    }
    // Counts the slots still filled, not the subscriptions ever made: two registrations with the
    // first disposed give 1.
    std::size_t liveHandlers() const {
        return static_cast<std::size_t>(
            std::count_if(handlers_->begin(), handlers_->end(), [](auto& h) { return bool(h); }));
    }

    bool empty_ = true;

private:
    std::shared_ptr<Log> log_;
    std::shared_ptr<std::vector<std::function<void()>>> handlers_ =
        std::make_shared<std::vector<std::function<void()>>>();
};

class FakeCloser final : public WindowCloser, public HostService {
public:
    explicit FakeCloser(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    platform::Task<void> close(ItemIdentity identity) override {
        log_->lines.push_back("close " + identity.token);
        co_return;
    }

private:
    std::shared_ptr<Log> log_;
};

class FakeEjecter final : public VolumeEjecter, public HostService {
public:
    explicit FakeEjecter(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    // The token alone picks the outcome: "window:A:1" is not applicable, "volume:/media/busy" is
    // refused and "volume:/media/usb" is ejected. The line is logged before the choice, so refused
    // attempts show up too.
    platform::Task<VolumeEjectOutcome> eject(ItemIdentity identity) override {
        log_->lines.push_back("eject " + identity.token);
        if (!identity.token.starts_with("volume:")) {
            co_return VolumeEjectOutcome::notApplicable();
        }
        if (identity.token == "volume:/media/busy") {
            co_return VolumeEjectOutcome::refused("The volume is in use.");
        }
        co_return VolumeEjectOutcome::ejected();
    }

private:
    std::shared_ptr<Log> log_;
};

class TrashSourceTest : public test_support::ExecutorFixture {
protected:
    // Both callbacks write into the services' log, so their place between the calls can be
    // checked. They capture the fixture by pointer and are valid only while it lives.
    std::shared_ptr<TrashSource> makeSource() {
        return TrashSource::create(
            "app.vorlane.trashsource", closer, trash, ejecter,
            [this](const std::string& reason) { log->lines.push_back("failed " + reason); },
            [this] { log->lines.push_back("ejected"); });
    }
    // A failed ASSERT leaves only this helper, not the calling test. It checks that the handler
    // returned a value; what the drop did is read from the log.
    void dropOn(const SourceItem& item, DropInfo drop) {
        ASSERT_TRUE(
            finish(item.capabilities.invoke<DropInfo, NoResult>("accept-drop", drop)).has_value());
    }

    // Must be declared before the three fakes: members are initialised in declaration order, and
    // each fake copies this pointer when it is built.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<FakeTrash> trash = std::make_shared<FakeTrash>(log);
    std::shared_ptr<FakeCloser> closer = std::make_shared<FakeCloser>(log);
    std::shared_ptr<FakeEjecter> ejecter = std::make_shared<FakeEjecter>(log);
    std::shared_ptr<RecordingSources> registry = std::make_shared<RecordingSources>();
};

TEST_F(TrashSourceTest, TheOneItemLooksEmptyOrFull) {
    const auto source = makeSource();
    // The same source is asked in both states, so it has to read the trash anew for each listing.
    for (const bool empty : {true, false}) {
        trash->empty_ = empty;
        const auto items = finish(source->items({}));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].id, "item.trash");
        EXPECT_EQ(items[0].identity, ItemIdentity{"type:trash"});
        EXPECT_EQ(items[0].placement, (Placement{"widgets", ItemPlacement::end()}));
        EXPECT_EQ(
            items[0].render,
            RenderSpec::icon(ImageRef::hostImage(empty ? "trash:empty" : "trash:full"), "Trash"));
        EXPECT_EQ(items[0].capabilities.keys(),
                  (TextSet{"app.vorlane.trash.empty", "activate", "accept-drop"}));
        // The key is listed but carries no handler, so the item announces this action without
        // running it itself.
        EXPECT_FALSE(items[0].capabilities.hasHandler("app.vorlane.trash.empty"));
    }
}

TEST_F(TrashSourceTest, DropSequenceClosesWindowsEjectsVolumesThenTrashesFilesAndSignalsOnce) {
    const auto source = makeSource();
    source->registerIn(registry);
    const auto items = finish(source->items({}));
    dropOn(
        items[0],
        DropInfo{{"file:///home/ada/a.txt", "file:///home/ada/b%20c.txt"},
                 {DroppedItemRef{"app.vorlane.windows", ItemIdentity{"window:A:1"}},
                  DroppedItemRef{"app.vorlane.volumesource", ItemIdentity{"volume:/media/usb"}},
                  DroppedItemRef{"app.vorlane.volumesource", ItemIdentity{"volume:/media/busy"}}},
                 {"https://example.org/"}});
    // Each dropped item goes to the closer and then to the ejecter, whatever its kind. The
    // window's "not applicable" adds no line, the ejected volume runs the success callback, and
    // the refused one passes its reason to the failure callback without stopping the files. The
    // paths arrive in one batch and decoded, "b%20c.txt" as "b c.txt", and the link leaves no
    // trace.
    EXPECT_EQ(log->lines, (std::vector<std::string>{
                              "close window:A:1", "eject window:A:1", "close volume:/media/usb",
                              "eject volume:/media/usb", "ejected", "close volume:/media/busy",
                              "eject volume:/media/busy", "failed The volume is in use.",
                              "trash /home/ada/a.txt /home/ada/b c.txt"}));
    // Three items and two files were handled, yet the source signals once, after the whole
    // sequence.
    EXPECT_EQ(registry->signals, (std::vector<std::string>{"app.vorlane.trashsource"}));
}

TEST_F(TrashSourceTest, DropsWithoutItemsOrFilesDoNothing) {
    const auto source = makeSource();
    source->registerIn(registry);
    const auto items = finish(source->items({}));
    // A link alone counts as nothing to do, just like the empty drop after it. Both invocations
    // still succeed.
    dropOn(items[0], DropInfo{{}, {}, {"https://example.org/"}});
    dropOn(items[0], DropInfo{});
    EXPECT_TRUE(log->lines.empty());
    EXPECT_TRUE(registry->signals.empty());
}

TEST_F(TrashSourceTest, ActivationOpensTheTrashAndChangesSignalUntilRelease) {
    auto source = makeSource();
    source->registerIn(registry);
    const auto items = finish(source->items({}));
    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(log->lines, (std::vector<std::string>{"open"}));
    trash->change();
    EXPECT_EQ(registry->signals.size(), 1u);

    // Registering again replaces the subscription and the token.
    source->registerIn(registry);
    // Two slots exist by now, and the one from the first registration has been emptied.
    EXPECT_EQ(trash->liveHandlers(), 1u);
    EXPECT_EQ(registry->disposed().size(), 1u);

    // The registry's list has to let go of the source as well, or the reset below would not
    // destroy it. `items` stays alive on purpose: its handlers must not own the source, or the
    // subscription would outlive the reset.
    registry->registered.clear();
    source.reset();
    EXPECT_EQ(trash->liveHandlers(), 0u);
    trash->change();
    EXPECT_EQ(registry->signals.size(), 1u);
    // A drop on an item of a released source does nothing.
    dropOn(items[0], DropInfo{{"file:///a"}, {}, {}});
    // The one line is the "open" from the activation above.
    EXPECT_EQ(log->lines.size(), 1u);
}

TEST_F(TrashSourceTest, ExtensionLooksUpItsServicesInOrder) {
    TrashSourceExtension extension(
        "app.vorlane.trash", "app.vorlane.trashsource", [](const std::string&) {}, [] {});
    auto context = std::make_shared<FakeContext>();
    // Two services are present and the first one wanted is not. The lookup must stop there, so
    // only "window-closer" is recorded.
    context->services = {{"trash-service", trash}, {"volume-ejecter", ejecter}};
    EXPECT_EQ(missingServiceOf<TrashActivationError>(extension, context), "window-closer");
    EXPECT_EQ(context->looked, (std::vector<std::string>{"window-closer"}));
    // This replaces the whole table, so the ejecter is gone again and can be the missing one
    // further down. An entry under the right key that is not the expected service is reported like
    // an absent one.
    context->services = {{"window-closer", closer}, {"trash-service", unrelatedService()}};
    EXPECT_EQ(missingServiceOf<TrashActivationError>(extension, context), "trash-service");
    context->services["trash-service"] = trash;
    EXPECT_EQ(missingServiceOf<TrashActivationError>(extension, context), "volume-ejecter");
    EXPECT_TRUE(context->registeredNothing());
    context->services["volume-ejecter"] = ejecter;
    extension.activate(context);
    ASSERT_EQ(context->sourceRegistry->registered.size(), 1u);
    // Listing through the registered source shows that it was built with working services, not
    // merely registered.
    EXPECT_EQ(finish(context->sourceRegistry->registered[0]->items({})).size(), 1u);
    EXPECT_EQ(TrashSourceExtension::sectionTargets(), (std::vector<std::string>{"widgets"}));
    EXPECT_EQ(extension.manifest().contributes,
              (std::vector<ContributionKind>{ContributionKind::itemSource}));
}

} // namespace
} // namespace vorlane

// The launcher and document extensions loaded by the extension loader into a resolution host
// beside a window source, their memberships in the host's membership store: a drop pins a
// document that the next pass lists after the windows, and kept applications show as launchers
// except the one whose window is on the bar.
#include "Engine/Model/HostServiceKeys.h"
#include "Sources/Applications/LauncherExtension.h"
#include "Sources/Files/DocumentService.h"
#include "Sources/Files/DocumentSourceExtension.h"
#include "Sources/Files/FileUrl.h"

#include "Engine/Resolution/MembershipStore.h"
#include "tests/Engine/Loading/LoaderTestSupport.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"
#include "tests/Sources/HeldItemsTestSupport.h"
#include "tests/Sources/Support/BuiltInLoading.h"

#include <gtest/gtest.h>

#include <set>

namespace vorlane {
namespace {

using namespace held_test;
using test_support::HostFixture;

// Membership is kept per source identifier, so the reader in the service table, the extension
// loaded later and the pins made in the test must use the same constant for a pin to reach its
// source.
constexpr const char* launcherSourceID = "app.vorlane.launchersource";
constexpr const char* documentSourceID = "app.vorlane.documentsource";

// Every path counts as existing and every open succeeds, so the document's place on the bar does
// not depend on the disk. Deriving from HostService as well lets the object go into the service
// table.
class PresentDocuments final : public DocumentService, public HostService {
public:
    bool exists(const std::string&) const override { return true; }
    platform::Task<bool> open(std::string) override { co_return true; }
};

class HeldItemsOnABar : public ::testing::Test {
protected:
    HeldItemsOnABar() {
        // Both extensions receive this probe, so the entry has to be in place before they are
        // loaded. The path is the one dropped later in the test.
        files->directories = {{"/home/ada/plan.txt", false}};
        // Each membership reader is bound to one source identifier and to the everywhere context.
        // The test pins with the same context; a pin under another source's identifier would go to
        // the wrong list.
        ServiceTable::Services services{
            {std::string(HostServiceKeys::apps), apps},
            {"membership",
             makeHostService(store->reader(launcherSourceID, ContextKey::everywhere()))},
            {std::string(HostServiceKeys::documentService), std::make_shared<PresentDocuments>()},
            {std::string(HostServiceKeys::documentMembership),
             makeHostService(store->reader(documentSourceID, ContextKey::everywhere()))}};
        registries = test_support::builtInRegistries(f.host, std::move(services));
        // The ledger and the consent store live in memory and are built anew for each test, so no
        // refusal or consent carries over from an earlier run.
        loader = std::make_unique<ExtensionLoader>(
            registries, std::make_shared<testing::FixedClassifier>(),
            std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>()),
            SemanticVersion{1, 0, 0}, std::make_shared<InMemoryConsentStore>());
        // The trait app:A marks this window as belonging to application A. It is what sets kept
        // bundle:A apart from bundle:B in the final check.
        f.add("windows", false,
              {test_support::sourceItem("item.window.window:A:1", "window:A:1", "primary",
                                        ItemPlacement::end(), TextSet{"app:A"})});
    }

    // One instance is built just to read its manifest, and the loader gets a factory that builds
    // others. The callable is therefore copied and may run more than once, which is why callers
    // capture the probe by value.
    template <class E, class Make> ActivationStatus load(Make make) {
        const std::shared_ptr<E> prototype = make();
        return loader->load(ExtensionCandidate(
            prototype->manifest(), [make] { return std::shared_ptr<Extension>(make()); },
            std::nullopt, std::nullopt));
    }

    // Section, position and identifier of each slot, by section and position.
    std::set<std::string> bar() {
        // A set ignores the order in which slots are resolved, but the position is part of the
        // text, so a wrong order within a section still shows as a difference.
        std::set<std::string> placed;
        for (const auto& slot : f.resolve()) {
            placed.insert(slot.section + "/" + std::to_string(slot.position) + " " + slot.id);
        }
        return placed;
    }

    // Members are destroyed in reverse order: the loader goes first, then the registries, and the
    // host fixture last. Keep the loader below what it was built from.
    HostFixture f;
    std::shared_ptr<FakeApps> apps = std::make_shared<FakeApps>();
    std::shared_ptr<FakeFileProbe> files = std::make_shared<FakeFileProbe>();
    std::shared_ptr<MembershipStore> store = std::make_shared<MembershipStore>();
    std::shared_ptr<ExtensionHostRegistries> registries;
    std::unique_ptr<ExtensionLoader> loader;
};

TEST_F(HeldItemsOnABar, ADroppedDocumentIsHeldAndKeptApplicationsShowAsLaunchers) {
    ASSERT_EQ(load<LauncherExtension>([files = files] {
                  return std::make_shared<LauncherExtension>(
                      "app.vorlane.launchers", launcherSourceID,
                      [] { return LauncherArrangement::ownSection; }, files);
              }),
              ActivationStatus::active());
    ASSERT_EQ(load<DocumentSourceExtension>([files = files] {
                  return std::make_shared<DocumentSourceExtension>(
                      "app.vorlane.documents", documentSourceID, [] { return true; }, files);
              }),
              ActivationStatus::active());
    // With both extensions active and nothing pinned, neither adds a slot. This is the baseline
    // that makes the later slots attributable to the pins.
    EXPECT_EQ(bar(), (std::set<std::string>{"primary/0 item.window.window:A:1"}));

    // The drop goes to every source whose membership the user edits; the document source takes
    // it, the launcher source does not.
    std::set<std::string> taken;
    for (const auto& source : f.host->membershipMutableSources()) {
        DropInfo drop{{FileUrl::fromPath("/home/ada/plan.txt")}, {}, {}};
        // Resolving is asynchronous, so the host is settled before the result is read. An empty
        // result means that the source refused the drop. The drop is moved away, hence a new one
        // for each source.
        auto pin = store->resolvePin(std::move(drop), source, ContextKey::everywhere());
        f.settle();
        if (pin.result()) {
            taken.insert(source->id() + " " + pin.result()->token);
        }
    }
    // The token is the file's path behind the prefix document:, so the dropped URL has been turned
    // back into a plain path.
    EXPECT_EQ(taken, (std::set<std::string>{std::string(documentSourceID) +
                                            " document:/home/ada/plan.txt"}));

    // Only the applications are pinned by hand. The document needs no such call, because resolving
    // the drop has already stored its pin.
    store->pin(ItemIdentity{"bundle:A"}, launcherSourceID, ContextKey::everywhere());
    store->pin(ItemIdentity{"bundle:B"}, launcherSourceID, ContextKey::everywhere());
    // Kept bundle:A is absent because its window is on the bar, and bundle:B takes position 0 of
    // the launchers section without a gap. The document follows the window, at position 1 of
    // primary.
    EXPECT_EQ(bar(), (std::set<std::string>{
                         "launchers/0 item.launcher.bundle:B", "primary/0 item.window.window:A:1",
                         "primary/1 item.document.document:/home/ada/plan.txt"}));
}

} // namespace
} // namespace vorlane

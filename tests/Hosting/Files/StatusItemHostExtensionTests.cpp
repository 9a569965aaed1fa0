// The status item host extension: its manifest, the service it publishes under "status-items"
// for the status item source (as a host service of its own, or boxed), and the registry's
// refusal of a key already bound.
#include "Hosting/Files/StatusItemHostExtension.h"

#include "Hosting/Files/LiveStatusItemService.h"
#include "Platform/Scheduling/Worker.h"
#include "Sources/StatusItems/StatusItemSourceExtension.h"
#include "tests/Sources/Support/BuiltInLoading.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace test_support;

// Loads the host extension into a test host and checks what ends up bound in the service registry
// and which slots the status item source then places. A fake service travels from the extension's
// constructor, through activation, into the registry; the source finds it there when it is
// activated, and its items come out as slot ids. The order of loading matters: a source activated
// before the service is bound fails. Expectations compare pointers, so they prove that the very
// object handed in is reachable, not an equal one.
constexpr const char* hostID = "app.vorlane.statusitemhost";

// Being a HostService itself, this one can be bound without a box, and each of its interfaces can
// then be reached from the bound object.
class FakeStatusItems : public StatusItemService, public ServiceInvoking, public HostService {
public:
    platform::Task<std::vector<StatusItemInfo>> currentStatusItems() override {
        // The two items differ only in their identity. A source that told items apart by the other
        // two strings would place one slot instead of two.
        co_return std::vector<StatusItemInfo>{{ItemIdentity{"status:chat:0"}, "chat", "chat"},
                                              {ItemIdentity{"status:chat:1"}, "chat", "chat"}};
    }
    platform::Task<ServiceInvocationResult> invokeService(std::string,
                                                          std::vector<std::uint8_t>) override {
        co_return ServiceInvocationResult::absent();
    }
};

// Only the status item interface: the host must box it to publish it.
class PlainStatusItems final : public StatusItemService {
public:
    // The single item has an identity that FakeStatusItems never gives, so a slot made from it can
    // only have come through this service.
    platform::Task<std::vector<StatusItemInfo>> currentStatusItems() override {
        co_return std::vector<StatusItemInfo>{{ItemIdentity{"status:sync:0"}, "sync", "sync"}};
    }
};

// Resolves the host's current layout and keeps just the slot ids. As a set it ignores order, and
// two slots with the same id would count as one.
std::set<std::string> placedIDs(BuiltInHost& host) {
    std::set<std::string> ids;
    for (const auto& slot : host.f.resolve()) {
        ids.insert(slot.id);
    }
    return ids;
}

TEST(StatusItemHostExtension, ManifestDeclaresOnlyAHostService) {
    const StatusItemHostExtension extension(hostID, std::make_shared<FakeStatusItems>());
    const auto& manifest = extension.manifest();
    EXPECT_EQ(manifest.id, hostID);
    EXPECT_EQ(manifest.name, "Menu bar items service");
    EXPECT_EQ(manifest.summary, "Provides the system menu bar extras to consuming extensions.");
    EXPECT_EQ(manifest.contributes, std::vector<ContributionKind>{ContributionKind::hostService});
    EXPECT_EQ(manifest.minimumHostVersion, (SemanticVersion{1, 0, 0}));
    EXPECT_EQ(manifest.version, (SemanticVersion{1, 0, 0}));
    EXPECT_TRUE(manifest.userMayDisable);
    EXPECT_EQ(manifest.strings.en,
              (std::map<std::string, std::string>{{"title", "Menu bar items service"}}));
    EXPECT_TRUE(manifest.strings.locales.empty());
    EXPECT_TRUE(manifest.icons.empty());
}

TEST(StatusItemHostExtension, TheLiveConstructorPublishesALiveService) {
    platform::InlineWorker worker;
    const StatusItemHostExtension extension(hostID, worker);
    // The cast gives null for a service of another type, so this checks which class the worker
    // constructor chose, not merely that a service exists.
    EXPECT_NE(std::dynamic_pointer_cast<LiveStatusItemService>(extension.service()), nullptr);
}

TEST(StatusItemHostExtension, TheStatusItemSourceListsThePublishedService) {
    BuiltInHost host({});
    // The same source object is loaded twice in this test. Its failed first activation must leave
    // nothing behind that would stop the second one.
    auto source = std::make_shared<StatusItemSourceExtension>("app.vorlane.statusitems",
                                                              "app.vorlane.statusitemsource");
    // Without the host extension the source has nothing to list.
    EXPECT_EQ(host.load(source), ActivationStatus::crashedOnActivate());

    auto service = std::make_shared<FakeStatusItems>();
    auto extension = std::make_shared<StatusItemHostExtension>(hostID, service);
    ASSERT_EQ(host.load(extension), ActivationStatus::active());
    // Published as itself, so the runner link reaches it under the same key.
    const auto published = host.registries->services().service("status-items");
    EXPECT_EQ(hostServiceAs<StatusItemService>(published), service);
    EXPECT_EQ(hostServiceAs<ServiceInvoking>(published), service);

    ASSERT_EQ(host.load(source), ActivationStatus::active());
    EXPECT_EQ(placedIDs(host), (std::set<std::string>{"item.status:chat:0", "item.status:chat:1"}));
}

TEST(StatusItemHostExtension, AServiceThatIsNoHostServiceIsPublishedBoxed) {
    BuiltInHost host({});
    auto service = std::make_shared<PlainStatusItems>();
    ASSERT_EQ(host.load(std::make_shared<StatusItemHostExtension>(hostID, service)),
              ActivationStatus::active());
    // The bound object is a box here, so it is not the service itself; asking it for the interface
    // must still lead back to the original pointer.
    EXPECT_EQ(hostServiceAs<StatusItemService>(host.registries->services().service("status-items")),
              service);
    ASSERT_EQ(host.load(std::make_shared<StatusItemSourceExtension>(
                  "app.vorlane.statusitems", "app.vorlane.statusitemsource")),
              ActivationStatus::active());
    EXPECT_EQ(placedIDs(host), (std::set<std::string>{"item.status:sync:0"}));
}

TEST(StatusItemHostExtension, AKeyAlreadyBoundRefusesTheActivation) {
    auto earlier = std::make_shared<FakeStatusItems>();
    // The key is taken before the extension exists, by a service handed to the host at
    // construction.
    BuiltInHost host({{"status-items", earlier}});
    StatusItemHostExtension extension(hostID, std::make_shared<FakeStatusItems>());
    // The extension is activated directly with a context made here, because the exact exception is
    // wanted; loading through the host reports a failure as a status.
    auto context = LoadedContext::create(extension.manifest(), host.registries,
                                         std::make_shared<Rollback>(extension.manifest()));
    try {
        extension.activate(context);
        // Reached only when activate returns normally. Without it, a refusal that went silent
        // would pass as long as the earlier binding stayed.
        ADD_FAILURE() << "activation did not throw";
    } catch (const ExtensionError& error) {
        EXPECT_EQ(error, ExtensionError::duplicateServiceKey("status-items"));
    }
    // The refused activation must neither replace nor remove the binding that was there first.
    EXPECT_EQ(host.registries->services().service("status-items"), earlier);
}

TEST(StatusItemHostExtension, TheBindingLastsAsLongAsTheActivation) {
    BuiltInHost host({});
    ASSERT_EQ(host.load(std::make_shared<StatusItemHostExtension>(
                  hostID, std::make_shared<FakeStatusItems>())),
              ActivationStatus::active());
    EXPECT_NE(host.registries->services().service("status-items"), nullptr);
    // Nothing unbinds the key by hand: ending the activation has to take the binding away with it.
    ASSERT_TRUE(host.loader->deactivate(hostID));
    EXPECT_EQ(host.registries->services().service("status-items"), nullptr);
}

} // namespace
} // namespace vorlane

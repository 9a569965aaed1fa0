// The volume source: identities that round-trip to mount points, items in the service's order,
// the switch that hides them without asking the service, mount notices and the extension.
#include "Sources/Volumes/VolumeSource.h"
#include "Sources/Volumes/VolumeSourceExtension.h"

#include "tests/Sources/HeldItemsTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace held_test;

class FakeVolumes final : public VolumeService, public HostService {
public:
    std::vector<VolumeInfo> mountedVolumes() const override {
        // Counted so that a test can prove the service was not asked; `reads` is mutable because
        // this method is const.
        ++reads;
        return volumes;
    }
    // Reports failure every time, which lets a test see how activation treats a volume that did
    // not open.
    platform::Task<bool> open(std::string mountPoint) override {
        opened.push_back(mountPoint);
        co_return false;
    }
    // The token empties the handler's slot and keeps the vector's length, so the indexes held by
    // other tokens stay valid.
    std::shared_ptr<platform::Disposable> onChange(std::function<void()> handler) override {
        handlers->push_back(std::move(handler));
        const std::size_t index = handlers->size() - 1;
        return platform::makeRegistryToken<std::vector<std::function<void()>>>(
            handlers, [index](auto& live) { live[index] = nullptr; });
    }
    void change() {
        for (const auto& handler : *handlers) {
            if (handler) {
                handler();
            }
        }
    }

    std::vector<VolumeInfo> volumes;
    std::vector<std::string> opened;
    mutable int reads = 0;
    std::shared_ptr<std::vector<std::function<void()>>> handlers =
        std::make_shared<std::vector<std::function<void()>>>();
};

TEST(VolumeSource, IdentitiesRoundTripToTheirMountPoints) {
    // The paths cover a plain name, a space, UTF-8 bytes, a path that itself contains "volume:",
    // and the root. Nothing is escaped, and only the leading prefix is removed:
    // "volume:/run/media/ada/volume:2" gives back "/run/media/ada/volume:2".
    for (const std::string mountPoint :
         {"/media/ada/Backup", "/media/ada/My Disk", "/media/ada/Sauvegarde \xC3\xA9t\xC3\xA9",
          "/run/media/ada/volume:2", "/"}) {
        const ItemIdentity identity = VolumeSource::identity(mountPoint);
        EXPECT_EQ(identity.token, "volume:" + mountPoint);
        EXPECT_EQ(VolumeSource::mountPoint(identity), mountPoint);
    }
    // The item ID puts its own prefix before the whole token, which is why "volume" appears twice.
    EXPECT_EQ(VolumeSource::itemID(VolumeSource::identity("/media/Backup")),
              "item.volume.volume:/media/Backup");
    EXPECT_EQ(VolumeSource::imageToken("/media/Backup"), "volume-icon:/media/Backup");
    // No mount point comes back for the bare prefix, whose path would be empty, or for tokens of
    // other kinds.
    EXPECT_FALSE(VolumeSource::mountPoint(ItemIdentity{"volume:"}));
    EXPECT_FALSE(VolumeSource::mountPoint(ItemIdentity{"type:trash"}));
    EXPECT_FALSE(VolumeSource::mountPoint(ItemIdentity{"window:A:1"}));
}

class VolumeSourceTest : public test_support::ExecutorFixture {
protected:
    // The switch is passed as a function that reads `enabled` when called, so a test can flip it
    // without changing how the source is made.
    std::shared_ptr<VolumeSource> makeSource() {
        return VolumeSource::create("volumes", volumes, [this] { return enabled; });
    }
    std::shared_ptr<FakeVolumes> volumes = std::make_shared<FakeVolumes>();
    bool enabled = true;
};

TEST_F(VolumeSourceTest, OneItemPerVolumeInTheServicesOrderTitledWithItsName) {
    // The order is neither by path nor by name, so any sorting in the source would show.
    volumes->volumes = {{"/media/ada/B", "Backup"}, {"/media/ada/A", "Archive"}};
    const auto items = finish(makeSource()->items({}));
    ASSERT_EQ(idsOf(items), (std::vector<std::string>{"item.volume.volume:/media/ada/B",
                                                      "item.volume.volume:/media/ada/A"}));
    EXPECT_EQ(items[0].placement, (Placement{"primary", ItemPlacement::end()}));
    EXPECT_EQ(items[0].render,
              RenderSpec::icon(ImageRef::hostImage("volume-icon:/media/ada/B"), "Backup"));
    EXPECT_EQ(items[0].capabilities.keys(), (TextSet{"activate"}));
    // Activating the second item proves that each handler keeps its own mount point. The fake's
    // open returns false, yet the invocation still yields a value, so a volume that fails to open
    // is not an error here.
    ASSERT_TRUE(finish(items[1].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(volumes->opened, (std::vector<std::string>{"/media/ada/A"}));

    enabled = false;
    // The first listing has already been counted, so the counter starts again; zero afterwards
    // means the switch is checked before the service is read.
    volumes->reads = 0;
    EXPECT_TRUE(finish(makeSource()->items({})).empty());
    EXPECT_EQ(volumes->reads, 0);
}

TEST_F(VolumeSourceTest, MountNoticesSignalUntilTheSourceGoes) {
    auto registry = std::make_shared<RecordingSources>();
    auto source = makeSource();
    source->registerIn(registry);
    volumes->change();
    EXPECT_EQ(registry->signals, (std::vector<std::string>{"volumes"}));
    // Both the registry's reference and the local one must go before the source is destroyed,
    // which ends the subscription and disposes the registration.
    registry->registered.clear();
    source.reset();
    volumes->change();
    // The single signal is the one from before the release; the second change reached no handler.
    EXPECT_EQ(registry->signals.size(), 1u);
    EXPECT_EQ(registry->disposed(), (std::vector<std::string>{"volumes"}));
}

TEST_F(VolumeSourceTest, ExtensionNeedsTheVolumeServiceAndDeclaresItsSwitch) {
    VolumeSourceExtension extension("app.vorlane.volumes", "app.vorlane.volumesource",
                                    [] { return true; });
    auto context = std::make_shared<FakeContext>();
    EXPECT_EQ(missingServiceOf<VolumeActivationError>(extension, context), "volume-service");
    // The key is now present but holds something other than a volume service, and the error is the
    // same as for an empty table.
    context->services = {{"volume-service", unrelatedService()}};
    EXPECT_EQ(missingServiceOf<VolumeActivationError>(extension, context), "volume-service");
    EXPECT_TRUE(context->registeredNothing());
    context->services = {{"volume-service", volumes}};
    extension.activate(context);
    EXPECT_EQ(context->sourceRegistry->registered.at(0)->id(), "app.vorlane.volumesource");
    const SettingsPage& page = context->pageRegistry->pages.at(0);
    EXPECT_EQ(page.id, "app.vorlane.volumes.settings");
    EXPECT_EQ(page.sections.at(0).rows.at(0).control<SettingsToggle>()->binding.key, "enabled");
    // Only the text "false" is shown to turn the volumes off; another text such as "no" leaves
    // them on.
    EXPECT_TRUE(VolumeSourceExtension::isEnabled("no"));
    EXPECT_FALSE(VolumeSourceExtension::isEnabled("false"));
}

} // namespace
} // namespace vorlane

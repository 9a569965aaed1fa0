// The trash item's closer and ejecter as the controller publishes them, the notice a refused
// ejection leaves (naming the volume, then the system's reason), the sections the controller
// keeps, and the settings bridge that loads the window or grouping source when grouping changes.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Hosting/Files/LiveVolumeService.h"
#include "Platform/Scheduling/Worker.h"
#include "Vorlane/Controller/ServiceAdapters.h"
#include "Vorlane/Wiring/HostedSections.h"
#include "Vorlane/Wiring/IdleInputRouter.h"
#include "tests/Engine/Loading/LoaderTestSupport.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

class TrashServices : public test_support::ControllerHarness {
protected:
    // Disposes of the click monitor before the harness is torn down; a test that never got as far
    // as installing one passes through the checks.
    void TearDown() override {
        if (input && input->clickMonitor) {
            input->clickMonitor->dispose();
        }
        ControllerHarness::TearDown();
    }
    // Looks the ejecter up in the service catalog, so the tests go through what the controller
    // publishes and not straight to the fake that answers behind it. The tests call build() before
    // using it.
    std::shared_ptr<VolumeEjecter> publishedEjecter() {
        return hostServiceAs<VolumeEjecter>(catalog().service("volume-ejecter"));
    }
};

TEST_F(TrashServices, ARefusedEjectNamesTheVolumeThenTheSystemsReason) {
    // The volume is found by its mount point: the identity "volume:/media/backup" without its
    // prefix is the path listed here, and that gives the name "Backup Disk" used in the refusal.
    volumes->volumes = {VolumeInfo{"/media/backup", "Backup Disk"}};
    ejecter->answer = VolumeEjectOutcome::refused("The device is busy");
    build();
    const auto outcome = finish(publishedEjecter()->eject(ItemIdentity{"volume:/media/backup"}));
    EXPECT_EQ(outcome, VolumeEjectOutcome::refused("Backup Disk (The device is busy)"));
    // The ejecter behind the published one is asked once and gets the identity unchanged, with its
    // "volume:" prefix; only the answer is rewritten.
    EXPECT_EQ(ejecter->asked, (std::vector<std::string>{"volume:/media/backup"}));
}

TEST_F(TrashServices, AVolumeNoLongerListedIsNamedByItsMountPoint) {
    // No volume is listed in this test and the reason is empty. The name falls back to the mount
    // point taken from the identity, and no empty brackets are appended: the result is
    // "/media/gone" alone.
    ejecter->answer = VolumeEjectOutcome::refused("");
    build();
    EXPECT_EQ(finish(publishedEjecter()->eject(ItemIdentity{"volume:/media/gone"})),
              VolumeEjectOutcome::refused("/media/gone"));
}

TEST_F(TrashServices, OtherOutcomesPassThroughUnchanged) {
    build();
    // The answer is set after build() and changed again between the two calls, so each eject has
    // to ask anew. Only a refusal gets a volume name; these two outcomes come back as they are.
    ejecter->answer = VolumeEjectOutcome::notApplicable();
    EXPECT_EQ(finish(publishedEjecter()->eject(ItemIdentity{"type:trash"})),
              VolumeEjectOutcome::notApplicable());
    ejecter->answer = VolumeEjectOutcome::ejected();
    EXPECT_EQ(finish(publishedEjecter()->eject(ItemIdentity{"volume:/media/backup"})),
              VolumeEjectOutcome::ejected());
}

TEST_F(TrashServices, TheTrashFeaturesCallbacksSetAndClearTheEjectNotice) {
    build();
    controller->start();
    // start() has to run first, as the callbacks are taken from the candidate made for the trash
    // feature. They are called directly here, so no ejection takes place.
    const auto* trash = candidates->last(builtin::trash);
    ASSERT_NE(trash, nullptr);
    // The text has the form a refused eject gives, name and then reason; the controller puts
    // "Could not eject: " in front of it for the notice.
    trash->onVolumeEjectFailed("Backup Disk (The device is busy)");
    EXPECT_EQ(settingsCoordinator->volumeNotice,
              std::optional<std::string>("Could not eject: Backup Disk (The device is busy)"));
    trash->onVolumeEjectSucceeded();
    // A later success takes the notice away, so an old failure does not stay on show.
    EXPECT_EQ(settingsCoordinator->volumeNotice, std::nullopt);

    // The links feature follows the same pattern with a notice of its own, so a failed link and a
    // failed ejection do not overwrite each other.
    const auto* links = candidates->last(builtin::links);
    links->onOpenFailed("https://example.org/page");
    EXPECT_EQ(settingsCoordinator->linkNotice,
              std::optional<std::string>("https://example.org/page could not be opened"));
    links->onOpenSucceeded("https://example.org/page");
    EXPECT_EQ(settingsCoordinator->linkNotice, std::nullopt);
}

// Keeps the windows it was asked to close.
class ClosingWindows final : public WindowService {
public:
    std::vector<WindowInfo> currentWindows() const override { return {}; }
    std::vector<ItemIdentity> focusOrder() const override { return {}; }
    platform::Task<std::optional<std::string>> captureToken(ItemIdentity) override {
        co_return std::nullopt;
    }
    platform::Task<void> minimize(ItemIdentity) override { co_return; }
    // The token is recorded for whatever identity is passed, without checking its prefix, so the
    // list shows exactly what the adapter handed over.
    platform::Task<void> close(ItemIdentity window) override {
        closed.push_back(window.token);
        co_return;
    }
    platform::Task<void> raise(ItemIdentity) override { co_return; }
    platform::Task<void> hide(ItemIdentity) override { co_return; }
    platform::Task<void> reveal(ItemIdentity) override { co_return; }
    platform::Task<void> move(ItemIdentity, platform::Point) override { co_return; }
    platform::Task<void> resize(ItemIdentity, platform::Size) override { co_return; }
    platform::Task<void> arrange(ItemIdentity, platform::Rect) override { co_return; }
    platform::Task<void> newWindow(ItemIdentity) override { co_return; }
    std::vector<std::string> closed;
};

class VolumeEjecterTest : public test_support::ExecutorFixture {};

// Over the live ejecter: only a volume identity with a mount point reaches the system's eject.
TEST_F(VolumeEjecterTest, OnlyAVolumeWithAMountPointIsEjected) {
    platform::InlineWorker worker;
    std::vector<std::string> asked;
    // Stands for the system's answer: empty means that the eject worked, a text is the reason for
    // the refusal. The callback captures it by reference, so assigning it between two calls
    // changes the next answer.
    std::optional<std::string> failure;
    // The adapter gets no volume service, so there is no list to take a name from and a refusal
    // further down names the mount point.
    VolumeEjecterAdapter adapter(std::make_shared<LiveVolumeEjecter>(worker,
                                                                     [&](const std::string& path) {
                                                                         asked.push_back(path);
                                                                         return failure;
                                                                     }),
                                 nullptr);
    // "volume:" is the edge case: the prefix is right but no mount point follows it. None of the
    // three tokens may reach the callback, which the empty list after the loop confirms.
    for (const char* token : {"window:org.example.Editor:4", "type:trash", "volume:"}) {
        EXPECT_EQ(finish(adapter.eject(ItemIdentity{token})), VolumeEjectOutcome::notApplicable())
            << token;
    }
    EXPECT_TRUE(asked.empty());

    EXPECT_EQ(finish(adapter.eject(ItemIdentity{"volume:/media/backup"})),
              VolumeEjectOutcome::ejected());
    failure = "Device or resource busy";
    // The mount point and the system's reason are joined in the same form as a listed volume's
    // name and reason.
    EXPECT_EQ(finish(adapter.eject(ItemIdentity{"volume:/media/backup"})),
              VolumeEjectOutcome::refused("/media/backup (Device or resource busy)"));
    // The callback receives the bare path without "volume:", once for the success and once for the
    // refusal.
    EXPECT_EQ(asked, (std::vector<std::string>{"/media/backup", "/media/backup"}));
}

class WindowCloserTest : public test_support::ExecutorFixture {};

TEST_F(WindowCloserTest, ClosesThroughTheWindowService) {
    auto windows = std::make_shared<ClosingWindows>();
    WindowCloserAdapter closer(windows);
    auto first = closer.close(ItemIdentity{"window:org.example.Editor:4"});
    auto second = closer.close(ItemIdentity{"volume:/media/backup"});
    // Both closes are requested before the executor runs, so one run has to complete the two
    // tasks, and in the order in which they were asked for.
    executor.runUntilIdle();
    ASSERT_TRUE(first.isReady() && second.isReady());
    // The window service decides what names a window; the closer hands everything over.
    EXPECT_EQ(windows->closed,
              (std::vector<std::string>{"window:org.example.Editor:4", "volume:/media/backup"}));
}

TEST(HostedSectionsTest, OrdersTheSectionsByTheSettingsAssembly) {
    HostedSections sections;
    // With nothing registered, the three built-in sections remain, each with the alignment passed
    // in, and "primary" is the main one of the model.
    EXPECT_EQ(sections.assemble({}, MainAlign::center),
              (SectionModel{{SectionSpec{"launchers", MainAlign::center},
                             SectionSpec{"primary", MainAlign::center},
                             SectionSpec{"widgets", MainAlign::center}},
                            "primary"}));
    // spaces.after is registered ahead of spaces.before on purpose: the anchors must decide the
    // order, not the sequence of the calls.
    sections.registerSection("spaces.after", "After", SectionAnchor::after("primary"),
                             "app.vorlane.spaces");
    sections.registerSection("spaces.before", "Before", SectionAnchor::before("primary"),
                             "app.vorlane.spaces");
    sections.registerSection("org.tail", "Tail", SectionAnchor::end(), "org.x");
    // A missing anchor is no error when the section is registered. It is settled in the assembly,
    // where the section ends up even behind org.tail, which is anchored to the end.
    sections.registerSection("org.lost", "Lost", SectionAnchor::after("org.absent"), "org.y");
    std::vector<std::string> order;
    for (const auto& section : sections.assemble({}, MainAlign::start).sections) {
        order.push_back(section.affinity);
    }
    // The settings' section assembly: a section anchored to a missing one comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"launchers", "spaces.before", "primary",
                                               "spaces.after", "widgets", "org.tail", "org.lost"}));
    // An identifier that is already taken, here by a built-in section, is refused with an
    // exception.
    EXPECT_THROW(sections.registerSection("launchers", "Again", SectionAnchor::start(), "org.x"),
                 SectionDeclarationError);
}

TEST(HostedSectionsTest, TheGateKeepsDeclaringExtensionsAndTakesOutTheOthers) {
    testing::LoaderHarness harness;
    // Loads an extension whose activation body is empty. Both loads must end as active, or the
    // later check that one of them is gone would prove nothing.
    auto load = [&](const std::string& id) {
        return harness.loader->load(harness.candidate(
            testing::makeManifest(id, {}), [](const std::shared_ptr<ExtensionContext>&) {}));
    };
    ASSERT_EQ(load("org.declares"), ActivationStatus::active());
    ASSERT_EQ(load("org.silent"), ActivationStatus::active());
    HostedSections sections;
    // Targets are declared under an extension's identifier, and only org.declares gets any; the
    // gate goes by this record.
    sections.declareTargets({"primary", "widgets"}, "org.declares");
    EXPECT_TRUE(sections.enforceDeclaration("org.declares", *harness.loader));
    // False means that the extension was refused, and the gate itself takes it out of the loader,
    // as the last check shows.
    EXPECT_FALSE(sections.enforceDeclaration("org.silent", *harness.loader));
    // Read after both gate calls, so it also shows that taking out org.silent left the declaring
    // extension in place.
    EXPECT_TRUE(harness.loader->hasLiveContributions("org.declares"));
    EXPECT_FALSE(harness.loader->hasLiveContributions("org.silent"));
}

} // namespace
} // namespace vorlane

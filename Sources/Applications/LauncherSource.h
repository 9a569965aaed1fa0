// The item source of the applications the user keeps on the bar (pinned launchers): one item per
// kept application that has no other item on the bar yet, in the order they were kept.
#pragma once

#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Resolution/MembershipMutableSource.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Applications/LauncherArrangement.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/Files/FileProbe.h"
#include "Sources/Windows/AppService.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The planted fault of the launchers: an application no longer kept keeps its launcher.
inline constexpr std::string_view launcherKeepsUnkeptFault = "launcher-keeps-an-unkept-application";
// The planted fault of the intermingled arrangement: the launchers follow the windows.
inline constexpr std::string_view launchersAfterWindowsFault =
    "launchers-intermingled-after-windows";

// Main thread only. Made through create() because registering hands the registry a shared
// reference to it.
class LauncherSource final : public MembershipMutableSource,
                             public std::enable_shared_from_this<LauncherSource> {
public:
    using ArrangementReader = std::function<LauncherArrangement()>;

    // Stores the values; no registration yet. `files` tells a dropped application apart;
    // `preferences` (may be null: none) hold the command lines kept with the pins.
    static std::shared_ptr<LauncherSource>
    create(std::string id, std::shared_ptr<AppService> apps,
           std::shared_ptr<MembershipReader> membershipReader, ArrangementReader arrangement,
           std::shared_ptr<FileProbe> files,
           std::shared_ptr<const ItemPreferenceStore> preferences = nullptr);
    // Disposes the registration it holds.
    ~LauncherSource() override = default;
    LauncherSource(const LauncherSource&) = delete;
    LauncherSource& operator=(const LauncherSource&) = delete;

    std::string id() const override { return id_; }
    bool readsOrder() const override { return true; }
    // One item per kept application (KeptApplications) whose "app:" trait no item of the order
    // carries, at the index among this poll's launchers, in the arrangement's section; the
    // arrangement is asked once per poll.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;
    // "bundle:" and the identifier of the first dropped file that is an application; nothing
    // when none is.
    platform::Task<std::optional<ItemIdentity>> pinTarget(DropInfo drop) override;

    // Registers with the registry (its error propagates, the token stays as it was), then
    // stores the new token and disposes the one it replaces.
    void registerIn(std::shared_ptr<SourceRegistration> registry);
    bool hasRegistration() const { return registration_.hasRegistration(); }

private:
    LauncherSource(std::string id, std::shared_ptr<AppService> apps,
                   std::shared_ptr<MembershipReader> membershipReader,
                   ArrangementReader arrangement, std::shared_ptr<FileProbe> files,
                   std::shared_ptr<const ItemPreferenceStore> preferences);

    std::string id_;
    std::shared_ptr<AppService> apps_;
    std::shared_ptr<MembershipReader> membershipReader_;
    ArrangementReader arrangement_;
    std::shared_ptr<FileProbe> files_;
    std::shared_ptr<const ItemPreferenceStore> preferences_;
    SourceRegistrationSlot registration_;
    // What the last poll listed, kept only while the planted fault is armed.
    std::shared_ptr<std::vector<KeptApplications::KeptApplication>> listed_ =
        std::make_shared<std::vector<KeptApplications::KeptApplication>>();
};

} // namespace vorlane

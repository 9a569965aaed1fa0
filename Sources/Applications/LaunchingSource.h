// The item source of applications that are starting and have nothing on the bar yet, so the bar
// answers a launch at once instead of waiting for the first window.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Sources/Common/LaunchingService.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/Windows/AppService.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only. Made through create() because registering hands the registry a shared
// reference to it.
class LaunchingSource final : public ItemSource,
                              public std::enable_shared_from_this<LaunchingSource> {
public:
    static std::shared_ptr<LaunchingSource>
    create(std::string id, std::shared_ptr<AppService> apps,
           std::shared_ptr<MembershipReader> membershipReader,
           std::shared_ptr<LaunchingService> launching);
    // Disposes the registration it holds.
    ~LaunchingSource() override = default;
    LaunchingSource(const LaunchingSource&) = delete;
    LaunchingSource& operator=(const LaunchingSource&) = delete;

    std::string id() const override { return id_; }
    bool readsOrder() const override { return true; }
    // One item in "launchers" per launching application, in the service's order, leaving out
    // those whose "app:" trait an item of the order carries and those the user keeps on the bar
    // (KeptApplications: their launcher stands for them).
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

    // As LauncherSource::registerIn.
    void registerIn(std::shared_ptr<SourceRegistration> registry);
    bool hasRegistration() const { return registration_.hasRegistration(); }

private:
    LaunchingSource(std::string id, std::shared_ptr<AppService> apps,
                    std::shared_ptr<MembershipReader> membershipReader,
                    std::shared_ptr<LaunchingService> launching);

    std::string id_;
    std::shared_ptr<AppService> apps_;
    std::shared_ptr<MembershipReader> membershipReader_;
    std::shared_ptr<LaunchingService> launching_;
    SourceRegistrationSlot registration_;
};

} // namespace vorlane

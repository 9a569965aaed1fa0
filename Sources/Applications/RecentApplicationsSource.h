// The item source of the applications used most recently that have nothing on the bar yet,
// offered among the launchers, most recent first, when the user switches it on.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/MembershipReader.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Sources/Applications/RecentApplicationsReader.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/Windows/AppService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only. Made through create() because registering hands the registry a shared
// reference to it.
class RecentApplicationsSource final
    : public ItemSource,
      public std::enable_shared_from_this<RecentApplicationsSource> {
public:
    static std::shared_ptr<RecentApplicationsSource>
    create(std::string id, std::shared_ptr<AppService> apps,
           std::shared_ptr<RecentApplicationsReader> reader,
           std::shared_ptr<MembershipReader> membershipReader, std::function<bool()> isEnabled,
           std::function<std::int64_t()> limit);
    // Disposes the registration it holds.
    ~RecentApplicationsSource() override = default;
    RecentApplicationsSource(const RecentApplicationsSource&) = delete;
    RecentApplicationsSource& operator=(const RecentApplicationsSource&) = delete;

    std::string id() const override { return id_; }
    bool readsOrder() const override { return true; }
    // Nothing while switched off or with a limit of 0 or less (the reader is not asked);
    // otherwise the selection from the reader's list, leaving out the applications an item of
    // the order carries as "app:" and those the user keeps (KeptApplications), one item each
    // in "launchers".
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

    // As LauncherSource::registerIn.
    void registerIn(std::shared_ptr<SourceRegistration> registry);
    bool hasRegistration() const { return registration_.hasRegistration(); }

private:
    RecentApplicationsSource(std::string id, std::shared_ptr<AppService> apps,
                             std::shared_ptr<RecentApplicationsReader> reader,
                             std::shared_ptr<MembershipReader> membershipReader,
                             std::function<bool()> isEnabled, std::function<std::int64_t()> limit);

    std::string id_;
    std::shared_ptr<AppService> apps_;
    std::shared_ptr<RecentApplicationsReader> reader_;
    std::shared_ptr<MembershipReader> membershipReader_;
    std::function<bool()> isEnabled_;
    std::function<std::int64_t()> limit_;
    SourceRegistrationSlot registration_;
};

} // namespace vorlane

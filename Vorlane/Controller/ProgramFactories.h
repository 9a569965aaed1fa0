// What the program builds the bar controller from today: the built-in candidates of the
// features whose extensions exist, the host-lifetime stores read from the support folder, and
// the makers of every coordinator (the real ones as they land, the interim ones until then).
#pragma once

#include "Hosting/Stores/StoreDamageLedger.h"
#include "Sources/Applications/RecentApplicationsReader.h"
#include "Sources/Files/FileProbe.h"
#include "Vorlane/Controller/BarControllerServices.h"

#include <filesystem>
#include <memory>

namespace vorlane {

// Answers the candidate of every feature whose extension type exists, and nothing for the
// others (they load as "not built").
class BundledBuiltInCandidates final : public BuiltInCandidates {
public:
    BundledBuiltInCandidates(std::shared_ptr<FileProbe> files,
                             std::shared_ptr<RecentApplicationsReader> recentApplications);
    std::optional<ExtensionCandidate> candidate(const BuiltInRequest& request) override;

private:
    std::shared_ptr<FileProbe> files_;
    std::shared_ptr<RecentApplicationsReader> recentApplications_;
};

// The stores of the host's life, in this order: the declared stores assessed into the damage
// ledger; the bar-state store on it; the state of the file at `stateURL` (none when there is no
// file); the user groups seeded with that state's groups; empty membership, look and preference
// stores; the existence oracle over the Space service (3 misses at least 1 s apart).
HostLifetimeServices makeHostLifetimeServices(const std::shared_ptr<SpaceService>& spaces,
                                              std::shared_ptr<StoreDamageLedger> ledger,
                                              const std::filesystem::path& stateURL,
                                              platform::Executor& executor);

// The makers of the program: the panel, sections, compaction, candidates and coordinators.
BarControllerFactories
programFactories(std::shared_ptr<FileProbe> files,
                 std::shared_ptr<RecentApplicationsReader> recentApplications,
                 platform::Executor& executor);

} // namespace vorlane

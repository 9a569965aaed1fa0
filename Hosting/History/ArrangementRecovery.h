// Gives back, once per user, the arrangement that older layouts of the stored data kept outside
// the bar-state file: per-item edits inside the configuration file (or a retained version of
// it), and user groups in the retired "usergroups.json". The merged state is written to the
// bar-state file and a flag in user defaults records that the recovery ran.
#pragma once

#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Platform/Storage/UserDefaults.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlane {

// Whether the recovery has run for this user.
class ArrangementRecoveryRecord final {
public:
    static constexpr std::string_view key = "vorlane.state.arrangementRecovered";

    explicit ArrangementRecoveryRecord(std::shared_ptr<platform::UserDefaults> defaults);

    // False unless true is stored.
    bool hasRun() const;
    void markRun();

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

class ArrangementRecovery final {
public:
    ArrangementRecovery() = delete;

    static constexpr std::string_view retiredRosterFileName = "usergroups.json";

    // Replaces the location of "usergroups.json" while set; process-wide.
    static std::optional<std::filesystem::path> testOverrideRetiredRosterURL();
    static void setTestOverrideRetiredRosterURL(std::optional<std::filesystem::path> url);
    // The override when set, else "usergroups.json" in the support folder.
    static std::filesystem::path retiredRosterURL();

    // The state the bar starts with. Loads the bar state; unless the recovery ran already or the
    // store is latched, fills an all-empty set of per-item edits from the first place that
    // holds some (the configuration file, then the retained versions newest first) and empty
    // groups from the retired roster, at the current format. A merged state that differs from
    // the loaded one is written; only when nothing needed writing or the write landed is the run
    // recorded (a failed write is tried again at the next launch, with the loaded state used
    // meanwhile). Main thread, while the stores are built.
    static BarState stateForLaunch(BarStateStore& store, ArrangementRecoveryRecord& record);
};

} // namespace vorlane

// What the launch does when the configuration file yields nothing it can apply: try the retained
// versions from the newest until one applies, as far as the user allows, and say what happened
// in one status-menu line.
#pragma once

#include "Hosting/History/HistoryEntry.h"
#include "Platform/Storage/UserDefaults.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// The planted fault of the recovery: the retained versions are tried oldest first.
inline constexpr std::string_view configRecoveryOldestFirstFault =
    "config-recovery-walks-history-oldest-first";

class ConfigRecoveryPolicy final {
public:
    ConfigRecoveryPolicy() = delete;

    // How the configuration was lost: no file to read, or a file the damaged-store check refused
    // and moved aside.
    enum class LostConfiguration { absent, refused };

    class Outcome {
    public:
        // This retained version was applied.
        struct Recovered {
            HistoryEntry entry;
            bool operator==(const Recovered&) const = default;
        };
        // Recovery is off; whether at least one retained version existed.
        struct Declined {
            bool retainedVersionAvailable;
            bool operator==(const Declined&) const = default;
        };
        // A first launch: nothing needed recovering.
        struct NothingLost {
            bool operator==(const NothingLost&) const = default;
        };
        // Recovery was on but no retained version applied (or there was none).
        struct NoUsableVersion {
            bool operator==(const NoUsableVersion&) const = default;
        };
        using Case = std::variant<Recovered, Declined, NothingLost, NoUsableVersion>;

        static Outcome recovered(HistoryEntry entry) {
            return Outcome(Recovered{std::move(entry)});
        }
        static Outcome declined(bool retainedVersionAvailable) {
            return Outcome(Declined{retainedVersionAvailable});
        }
        static Outcome nothingLost() { return Outcome(NothingLost{}); }
        static Outcome noUsableVersion() { return Outcome(NoUsableVersion{}); }

        const Case& value() const { return case_; }
        template <class C> bool is() const { return std::holds_alternative<C>(case_); }
        template <class C> const C* as() const { return std::get_if<C>(&case_); }

        bool operator==(const Outcome&) const = default;

    private:
        explicit Outcome(Case value) : case_(std::move(value)) {}
        Case case_;
    };

    // `candidates` are the history's entries oldest first; `apply` tries one retained version and
    // answers whether it was applied. Without a file and without candidates nothing was lost;
    // with recovery off nothing is applied; otherwise the candidates are tried newest first and
    // the first applied one is the outcome. Main thread.
    static Outcome recover(LostConfiguration lost, bool recoveryEnabled,
                           const std::vector<HistoryEntry>& candidates,
                           const std::function<bool(const HistoryEntry&)>& apply);
};

// The status-menu line of an outcome.
class ConfigRecoveryNoticeText final {
public:
    ConfigRecoveryNoticeText() = delete;

    static constexpr std::string_view recoveredPrefix =
        "Your configuration was recovered from the version retained on ";
    static constexpr std::string_view declinedWithVersion =
        "A retained version of your configuration was available and was not used. The bar is "
        "running the default.";
    static constexpr std::string_view declinedWithoutVersion =
        "Your configuration was lost and recovery is off. The bar is running the default.";
    static constexpr std::string_view noUsableVersion =
        "Your configuration could not be recovered. The bar is running the default.";

    // Nothing when reports are off, and for a launch where nothing was lost. A recovered
    // version's time is shown as the history shows it, in the current time zone.
    static std::optional<std::string> line(const ConfigRecoveryPolicy::Outcome& outcome,
                                           bool reportEnabled);
};

// A switch in user defaults that is on unless the user stored false: anything but a stored
// boolean reads as on.
class ConfigRecoverySwitch {
public:
    static constexpr bool shippedDefault = true;

    ConfigRecoverySwitch(std::shared_ptr<platform::UserDefaults> defaults, std::string_view key);

    bool isEnabled() const;
    void setEnabled(bool enabled);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::string key_;
};

// Whether the launch may apply a retained version when the configuration was lost.
class ConfigRecoveryPreference final : public ConfigRecoverySwitch {
public:
    static constexpr std::string_view key = "vorlane.startup.recoverLostConfiguration";
    explicit ConfigRecoveryPreference(std::shared_ptr<platform::UserDefaults> defaults)
        : ConfigRecoverySwitch(std::move(defaults), key) {}
};

// Whether the status menu tells what the recovery did.
class ConfigRecoveryNoticePreference final : public ConfigRecoverySwitch {
public:
    static constexpr std::string_view key = "vorlane.startup.reportConfigRecovery";
    explicit ConfigRecoveryNoticePreference(std::shared_ptr<platform::UserDefaults> defaults)
        : ConfigRecoverySwitch(std::move(defaults), key) {}
};

} // namespace vorlane

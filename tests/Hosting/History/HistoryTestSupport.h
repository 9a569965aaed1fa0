// Configurations, envelope bytes and moments for the history's tests.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/Lockfile.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/History/StoredDate.h"
#include "Platform/Json/JsonWriter.h"
#include "tests/Support/Bytes.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlane {

// Failure messages show entries as their JSON form.
inline void PrintTo(const HistoryEntry& entry, std::ostream* out) {
    *out << platform::dumpCompact(toJson(entry));
}

} // namespace vorlane

namespace vorlane::test_support {

// A configuration of the three built-in strategies and one source; `variant` changes the chrome
// and `extensionValue` an extension's settings, so configurations differ where a test wants.
inline ConfigSnapshot historyConfig(int variant = 0, int extensionValue = 0) {
    ConfigSnapshot config;
    config.layoutManager = StrategySelection{"app.vorlane.layout.flex", {}};
    config.expansionStrategy = StrategySelection{"app.vorlane.hovertower", {}};
    config.chromeStrategy = StrategySelection{"app.vorlane.chrome", {}};
    config.chrome.itemSize = 30.0 + variant;
    config.sections.intake = "primary";
    config.sources.push_back(SourceSelection{"app.vorlane.grouping", {}});
    SettingsBag bag;
    bag.values.emplace("level", SettingsValue::integer(extensionValue));
    config.extensionSettings.push_back(ExtensionSelection{"app.vorlane.focus", bag});
    return config;
}

inline Lockfile historyLockfile() {
    Lockfile lockfile;
    for (const char* id : {"app.vorlane.layout.flex", "app.vorlane.hovertower",
                           "app.vorlane.chrome", "app.vorlane.grouping"}) {
        lockfile.extensions.push_back(
            LockfileEntry{id, SemanticVersion{1, 0, 0}, ExtensionSource::bundled(), "A"});
    }
    return lockfile;
}

// The loose envelope of the configuration, as the preset coordination hands it to a mint.
inline std::vector<std::uint8_t>
envelopeBytes(const ConfigSnapshot& config, std::optional<std::string> build = std::nullopt,
              std::optional<std::vector<PresetCarriedPart>> appliedParts = std::nullopt) {
    return PresetEnvelopeIO::exportPreset(config, historyLockfile(),
                                          PresetMeta{"Mine", "Me", "", std::move(build)},
                                          std::nullopt, std::move(appliedParts));
}

inline std::vector<std::uint8_t> packageBytes(const ConfigSnapshot& config) {
    return PresetPackage::write(envelopeBytes(config));
}

// A moment in UTC.
inline StoredDate utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                      int second = 0, int millisecond = 0) {
    using namespace std::chrono;
    const sys_days date{
        year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}}};
    const auto unixSeconds =
        date.time_since_epoch().count() * 86'400LL + hour * 3600LL + minute * 60LL + second;
    return StoredDate{(static_cast<double>(unixSeconds) - StoredDate::referenceDateUnixSeconds) +
                      millisecond / 1000.0};
}

} // namespace vorlane::test_support

#include <cstdlib>
#include <ctime>

namespace vorlane::test_support {

// Sets the process's time zone (a POSIX TZ text such as "UTC-1", one hour ahead of UTC) for the
// length of a test, and puts the earlier one back.
class TimeZoneOverride {
public:
    explicit TimeZoneOverride(const char* zone) {
        if (const char* value = std::getenv("TZ")) {
            saved_ = value;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneOverride() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    TimeZoneOverride(const TimeZoneOverride&) = delete;
    TimeZoneOverride& operator=(const TimeZoneOverride&) = delete;

private:
    std::optional<std::string> saved_;
};

} // namespace vorlane::test_support

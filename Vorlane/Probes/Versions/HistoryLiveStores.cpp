/*
 * Records where the configuration and history stores point and what they hold, then reads the same
 * places again to tell whether a probe changed them. PriorHistoryStores::take belongs before
 * ScratchHistoryStores::redirect, because it asks the stores for their current locations. The
 * second reading uses the remembered paths, so it still reaches the earlier stores while the
 * redirection is in force.
 */
#include "Vorlane/Probes/Versions/HistoryLiveStores.h"

#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Crypto/Uuid.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vorlane::probes {

PriorHistoryStores PriorHistoryStores::take() {
    PriorHistoryStores prior;
    prior.configuration = ConfigStore::url();
    prior.configurationBytes = ConfigStore::read(prior.configuration);
    prior.historyFolder = HistoryStore::defaultDirectory();
    prior.history = FolderFingerprint::take(prior.historyFolder);
    return prior;
}

// Absent and empty contents differ: absent matches only absent.
bool storedBytesUnchanged(const StoredBytes& kept, const StoredBytes& now) {
    if (!kept || !now) {
        return !kept && !now;
    }
    return *kept == *now;
}

PriorStoreReading readPriorStoresAgain(const PriorHistoryStores& prior) {
    PriorStoreReading reading;
    reading.configurationUntouched =
        storedBytesUnchanged(prior.configurationBytes, ConfigStore::read(prior.configuration));
    const auto after = FolderFingerprint::take(prior.historyFolder);
    reading.historyChange = fingerprintDifference(prior.history, after);
    std::error_code ignored;
    reading.historyExistedBefore = prior.history.present;
    // A failed existence check counts as not existing instead of throwing.
    reading.historyExistsAfter = std::filesystem::exists(prior.historyFolder, ignored);
    return reading;
}

ScratchHistoryStores ScratchHistoryStores::compose(std::string_view configurationPrefix,
                                                   std::string_view historyPrefix) {
    std::error_code error;
    auto folder = std::filesystem::temp_directory_path(error);
    if (error) {
        folder = "/tmp";
    }
    ScratchHistoryStores scratch;
    // Only composes paths and creates nothing; the fresh UUIDs keep separate runs apart.
    scratch.configuration =
        folder / (std::string(configurationPrefix) + platform::makeUuidString() + ".vorlanepreset");
    scratch.historyFolder = folder / (std::string(historyPrefix) + platform::makeUuidString());
    return scratch;
}

void ScratchHistoryStores::redirect() const {
    ConfigStore::setTestOverrideURL(configuration);
    HistoryStore::setTestOverrideDirectoryURL(historyFolder);
}

std::string decimalText(double value) {
    // Handled first because the suffix step below would otherwise turn "inf" into "inf.0".
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    }
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // which fits well within 64 characters.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    // Keeps whole numbers recognisable as decimals: 3 becomes "3.0", while 0.5 and 1e+30 stay as
    // they are.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string optionalDecimalText(const std::optional<double>& value) {
    return value ? "Optional(" + decimalText(*value) + ")" : std::string("nil");
}

std::string optionalText(const std::optional<std::string>& value) {
    return value ? "Optional(" + *value + ")" : std::string("nil");
}

} // namespace vorlane::probes

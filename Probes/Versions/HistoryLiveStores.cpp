#include "Probes/Versions/HistoryLiveStores.h"

#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Probes/Kit/ProbeScratch.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vorlane::probes {

std::filesystem::path historyScratchPath(std::string_view prefix, std::string_view suffix) {
    const auto folder = probeScratchOrRefuse(prefix);
    if (!folder) {
        return {};
    }
    return suffix.empty() ? *folder : *folder / ("scratch" + std::string(suffix));
}

StoredBytes historyFileBytes(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool historyWriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

PriorHistoryStores PriorHistoryStores::read(const std::filesystem::path& configuration,
                                            const std::filesystem::path& historyFolder) {
    PriorHistoryStores stores;
    stores.configuration = configuration;
    stores.configurationBytes = ConfigStore::read(configuration);
    stores.historyFolder = historyFolder;
    stores.historyFingerprint = FolderFingerprint::take(historyFolder);
    return stores;
}

PriorHistoryStores PriorHistoryStores::take() {
    return read(ConfigStore::url(), HistoryStore::defaultDirectory());
}

bool storedBytesUnchanged(const StoredBytes& kept, const StoredBytes& now) {
    if (!kept || !now) {
        return !kept && !now;
    }
    return *kept == *now;
}

PriorStoreReading comparePriorStores(const PriorHistoryStores& before,
                                     const PriorHistoryStores& now) {
    PriorStoreReading reading;
    reading.configurationUntouched =
        storedBytesUnchanged(before.configurationBytes, now.configurationBytes);
    reading.historyChange =
        fingerprintDifference(before.historyFingerprint, now.historyFingerprint);
    reading.historyExistedBefore = before.historyFingerprint.present;
    reading.historyExistsAfter = now.historyFingerprint.present;
    return reading;
}

PriorStoreReading readPriorStoresAgain(const PriorHistoryStores& prior) {
    auto reading = comparePriorStores(
        prior, PriorHistoryStores::read(prior.configuration, prior.historyFolder));
    std::error_code ignored;
    reading.historyExistsAfter = std::filesystem::exists(prior.historyFolder, ignored);
    return reading;
}

std::vector<HistoryStoreCheck>
historyCombinedStoreChecks(const std::vector<HistoryStoreCheck>& launch,
                           const std::vector<HistoryStoreCheck>& user) {
    std::vector<HistoryStoreCheck> combined = launch;
    for (auto& check : combined) {
        check.detail =
            check.passed ? "" : "launch" + (check.detail.empty() ? "" : ": " + check.detail);
    }
    for (std::size_t index = 0; index < combined.size() && index < user.size(); ++index) {
        if (user[index].passed) {
            continue;
        }
        auto& check = combined[index];
        check.passed = false;
        const std::string named =
            "user" + (user[index].detail.empty() ? "" : ": " + user[index].detail);
        check.detail = check.detail.empty() ? named : check.detail + "; " + named;
    }
    return combined;
}

ScratchHistoryStores ScratchHistoryStores::compose(std::string_view configurationPrefix,
                                                   std::string_view historyPrefix) {
    ScratchHistoryStores scratch;
    scratch.configuration = historyScratchPath(configurationPrefix, ".vorlanepreset");
    scratch.historyFolder = historyScratchPath(historyPrefix);
    return scratch;
}

void ScratchHistoryStores::redirect() const {
    ConfigStore::setTestOverrideURL(configuration);
    HistoryStore::setTestOverrideDirectoryURL(historyFolder);
}

std::string decimalText(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    }
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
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

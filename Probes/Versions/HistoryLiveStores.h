// The stores a history check beside the running bar moves aside before it drives anything: the
// configuration file and the History folder the stores pointed at when it began, kept so the
// check can show at its end that it never touched them, and the scratch pair it points the
// stores at instead. Only these two stores move; the bar state stays where it is.
#pragma once

#include "Probes/Kit/FolderFingerprint.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

using StoredBytes = std::optional<std::vector<std::uint8_t>>;

// A new private folder "<prefix>XXXXXX" in the temporary folder, or with a `suffix` the file
// "scratch<suffix>" in it (not created). When no folder can be made the probe refuses (status
// 2) and the path is empty.
std::filesystem::path historyScratchPath(std::string_view prefix, std::string_view suffix = {});

// The file's bytes; none when it cannot be read.
StoredBytes historyFileBytes(const std::filesystem::path& path);

// Writes the bytes whole; whether they were written.
bool historyWriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// What the stores pointed at when the check began.
struct PriorHistoryStores {
    std::filesystem::path configuration;
    // Absent when the file could not be read.
    StoredBytes configurationBytes;
    std::filesystem::path historyFolder;
    FolderFingerprint historyFingerprint;

    // The configuration file and the History folder given, and what is there.
    static PriorHistoryStores read(const std::filesystem::path& configuration,
                                   const std::filesystem::path& historyFolder);
    // Where the configuration and history stores point now, and what is there.
    static PriorHistoryStores take();
};

// A file compared with the bytes kept of it: two absent reads agree, one absent read differs
// from a present one, and present bytes must be equal.
bool storedBytesUnchanged(const StoredBytes& kept, const StoredBytes& now);

// The prior stores read again.
struct PriorStoreReading {
    bool configurationUntouched = false;
    // The first difference of the History folder's files; absent when it is untouched.
    std::optional<std::string> historyChange;
    bool historyExistedBefore = false;
    bool historyExistsAfter = false;

    bool historyUntouched() const { return !historyChange.has_value(); }
};
// Two readings of the same stores compared.
PriorStoreReading comparePriorStores(const PriorHistoryStores& before,
                                     const PriorHistoryStores& now);
// The prior stores read again and compared with what was kept of them.
PriorStoreReading readPriorStoresAgain(const PriorHistoryStores& prior);

// One promise about a store the check must leave as it was.
struct HistoryStoreCheck {
    std::string criterion;
    bool passed = false;
    // Empty when passed.
    std::string detail;
};

// The same checks made over the stores the launch used and over the user's own (the places the
// launch found them in before it isolated itself): each holds only when it held over both; a
// failure names the copy that changed, "launch" or "user", with its own detail.
std::vector<HistoryStoreCheck>
historyCombinedStoreChecks(const std::vector<HistoryStoreCheck>& launch,
                           const std::vector<HistoryStoreCheck>& user);

// The scratch pair, each in a new private folder named after its prefix (historyScratchPath):
// the configuration file "scratch.vorlanepreset", which the store makes when it first writes,
// and the History folder itself.
struct ScratchHistoryStores {
    std::filesystem::path configuration;
    std::filesystem::path historyFolder;

    static ScratchHistoryStores compose(std::string_view configurationPrefix,
                                        std::string_view historyPrefix);
    // Points the configuration store, then the history store, at the pair.
    void redirect() const;
};

// A floating-point number as its standard decimal text, a whole number with ".0" (44 → "44.0").
std::string decimalText(double value);
// "Optional(" + the number's text + ")", or "nil".
std::string optionalDecimalText(const std::optional<double>& value);
// "Optional(" + the text + ")", or "nil".
std::string optionalText(const std::optional<std::string>& value);

} // namespace vorlane::probes

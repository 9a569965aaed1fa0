// The stores a history check beside the running bar moves aside before it drives anything: the
// configuration file and the History folder the stores pointed at when it began, kept so the
// check can show at its end that it never touched them, and the scratch pair it points the
// stores at instead. Only these two stores move; the bar state stays where it is.
#pragma once

#include "Vorlane/Probes/Kit/FolderFingerprint.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

using StoredBytes = std::optional<std::vector<std::uint8_t>>;

// What the stores pointed at when the check began.
struct PriorHistoryStores {
    std::filesystem::path configuration;
    // Absent when the file could not be read.
    StoredBytes configurationBytes;
    std::filesystem::path historyFolder;
    FolderFingerprint history;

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
PriorStoreReading readPriorStoresAgain(const PriorHistoryStores& prior);

// The scratch pair: the temporary folder joined with each prefix and a new identifier (the
// configuration's name ending in ".vorlanepreset"). Neither is created here; the stores make
// them when they first write.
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

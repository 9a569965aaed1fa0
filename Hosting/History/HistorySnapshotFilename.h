// The names of snapshot files in the History folder: the UTC mint time, a sequence number, the
// kind and the start of the version's id, as in
// "20250301T101500250Z-000001-automatic-3f2a9c1e.vorlanepreset". Sorting names as text sorts
// them in minting order.
#pragma once

#include "Hosting/History/HistoryEntry.h"
#include "Hosting/History/StoredDate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

class HistorySnapshotFilename final {
public:
    HistorySnapshotFilename() = delete;

    // The same extension as loose preset files.
    static constexpr std::string_view fileExtension = "vorlanepreset";

    struct Parsed {
        StoredDate timestamp;
        HistoryEntryKind kind;

        bool operator==(const Parsed&) const = default;
    };

    // The UTC stamp of `timestamp`, the sequence modulo 1,000,000 as six digits, the kind, and
    // the id's first eight hexadecimal digits in lower case, joined by "-", then the extension.
    static std::string make(StoredDate timestamp, std::uint64_t sequence, HistoryEntryKind kind,
                            std::string_view id);

    // The timestamp and kind of a name that ends in ".vorlanepreset" (letter case counts) and
    // whose rest splits at its first three "-" into four pieces: a valid UTC stamp, any text,
    // "automatic" or "imported", any text (which may hold "-" itself). Nothing otherwise.
    static std::optional<Parsed> parse(std::string_view name);

    // Whether the name can only name a file directly inside the History folder: not empty,
    // not "." or "..", and without "/" or NUL. Names read from the index are used only then.
    static bool isPlainFileName(std::string_view name);
};

} // namespace vorlane

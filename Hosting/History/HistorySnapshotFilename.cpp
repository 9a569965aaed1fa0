// Making and parsing snapshot file names.
#include "Hosting/History/HistorySnapshotFilename.h"

#include <cctype>

namespace vorlane {

// Builds a snapshot's file name from four pieces joined by "-" and takes such a name apart again.
// parse() gives back just the time and the kind; the sequence and the short id are not checked or
// returned. The stamp and the kind's text must hold no "-", or the split would shift.
std::string HistorySnapshotFilename::make(StoredDate timestamp, std::uint64_t sequence,
                                          HistoryEntryKind kind, std::string_view id) {
    std::string sequenceText = std::to_string(sequence % 1'000'000);
    // The modulo leaves at most six digits, so the subtraction can't wrap below zero: 42 becomes
    // "000042", and 1,000,000 becomes "000000".
    sequenceText.insert(0, 6 - sequenceText.size(), '0');
    std::string shortID;
    for (const char c : id) {
        if (shortID.size() == 8) {
            break;
        }
        if (c != '-') {
            // The cast to unsigned char matters because std::tolower is undefined for negative
            // values other than EOF.
            shortID.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    std::string name = utcFileStamp(timestamp);
    name += '-';
    name += sequenceText;
    name += '-';
    name += toString(kind);
    name += '-';
    name += shortID;
    name += '.';
    name += fileExtension;
    return name;
}

std::optional<HistorySnapshotFilename::Parsed>
HistorySnapshotFilename::parse(std::string_view name) {
    const std::string suffix = "." + std::string(fileExtension);
    if (!name.ends_with(suffix)) {
        return std::nullopt;
    }
    std::string_view rest = name.substr(0, name.size() - suffix.size());
    // At most three splits: the fourth piece keeps any further "-".
    std::string_view pieces[4];
    for (int i = 0; i < 3; ++i) {
        const auto dash = rest.find('-');
        // Fewer than three dashes means a piece is missing, so the name is refused.
        if (dash == std::string_view::npos) {
            return std::nullopt;
        }
        pieces[i] = rest.substr(0, dash);
        rest.remove_prefix(dash + 1);
    }
    pieces[3] = rest;
    const auto timestamp = parseUtcFileStamp(pieces[0]);
    if (!timestamp) {
        return std::nullopt;
    }
    const auto kind = parseHistoryEntryKind(pieces[2]);
    if (!kind) {
        return std::nullopt;
    }
    return Parsed{*timestamp, *kind};
}

bool HistorySnapshotFilename::isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace vorlane

// The "Recent Documents" submenu of an application's item menu: at most ten rows, missing
// documents marked and not choosable, whether the submenu is shown at all, and the opener that
// hands a chosen document to that application.
#pragma once

#include "Hosting/Interaction/DocumentWorkspace.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

namespace RecentDocumentsMenu {

inline constexpr std::string_view title = "Recent Documents";
inline constexpr std::size_t limit = 10;
inline constexpr std::string_view missingSuffix = " (missing)";

struct Candidate {
    // The document's file URL.
    std::string url;
    // Whether a file is at that path now.
    bool exists = false;

    bool operator==(const Candidate&) const = default;
};

struct Row {
    std::string title;
    bool isEnabled = false;
    std::string url;

    bool operator==(const Row&) const = default;
};

// The first ten candidates (most recent first), titled by the file's name, with " (missing)" and
// disabled when the file is gone.
std::vector<Row> rows(const std::vector<Candidate>& candidates);

} // namespace RecentDocumentsMenu

// Whether the submenu is shown: a key of the host's own settings.
struct RecentDocumentsVisibility {
    static constexpr std::string_view configKey = "showRecentDocuments";
    static constexpr bool shipped = true;

    bool isShown = shipped;

    // Hidden only for exactly "false".
    static RecentDocumentsVisibility resolved(const std::optional<std::string>& stored) {
        return RecentDocumentsVisibility{!(stored && *stored == "false")};
    }

    bool operator==(const RecentDocumentsVisibility&) const = default;
};

namespace RecentDocumentOpener {

// Opens the document in the application with the identifier: false, opening nothing, when no
// such application is installed; otherwise whether the opening reported no error.
platform::Task<bool> open(std::shared_ptr<DocumentWorkspace> workspace, std::string documentURL,
                          std::string bundleID);

} // namespace RecentDocumentOpener

} // namespace vorlane

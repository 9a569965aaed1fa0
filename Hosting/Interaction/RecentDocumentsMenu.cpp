// The recent documents submenu and its opener.
#include "Hosting/Interaction/RecentDocumentsMenu.h"

#include "Sources/Files/FileUrl.h"

#include <utility>

namespace vorlane {

namespace RecentDocumentsMenu {

// Turns candidates into menu rows in their given order, and opens a chosen document through two
// awaited workspace calls.
std::vector<Row> rows(const std::vector<Candidate>& candidates) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < candidates.size() && i < limit; ++i) {
        const auto& candidate = candidates[i];
        const auto path = FileUrl::path(candidate.url);
        // A URL that yields no path is still titled, from the last component of its raw text.
        std::string name = FileUrl::lastPathComponent(path ? *path : candidate.url);
        if (!candidate.exists) {
            name += missingSuffix;
        }
        rows.push_back(Row{std::move(name), candidate.exists, candidate.url});
    }
    return rows;
}

} // namespace RecentDocumentsMenu

namespace RecentDocumentOpener {

// The strings are taken by value so that the coroutine holds its own copies while suspended.
platform::Task<bool> open(std::shared_ptr<DocumentWorkspace> workspace, std::string documentURL,
                          std::string bundleID) {
    // Held in the coroutine frame, this keeps the workspace alive across both awaits, even if the
    // caller drops its pointer.
    const auto owner = std::move(workspace);
    const auto application = co_await owner->applicationURL(std::move(bundleID));
    if (!application) {
        co_return false;
    }
    const bool opened = co_await owner->open(std::move(documentURL), *application);
    co_return opened;
}

} // namespace RecentDocumentOpener

} // namespace vorlane

// Feeds arbitrary bytes to the reader of the recently-used bookmark file that other programs
// write, and to the readings the bar makes of it (recent applications, an application's recent
// documents). It answers uses or nothing; every text of a use is UTF-8, and the readings give
// each application or document once, within their limits.
#include "Hosting/Files/RecentItemsStores.h"
#include "Platform/Files/BookmarkFile.h"
#include "Platform/Text/UnicodeText.h"
#include "fuzz/FuzzFinding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace vorlane;

using vorlane::fuzz::finding;

template <class List> bool eachOnce(const List& items) {
    return std::set<std::string>(items.begin(), items.end()).size() == items.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xbel(reinterpret_cast<const char*>(data), size);
    const auto uses = platform::readBookmarkUses(xbel);
    if (!uses) {
        return 0;
    }
    for (const auto& use : *uses) {
        if (!platform::isWellFormedUtf8(use.uri) || !platform::isWellFormedUtf8(use.application) ||
            !platform::isWellFormedUtf8(use.exec)) {
            finding("a use holds text that is not UTF-8");
        }
    }
    const auto applications = recentApplicationsFromBookmarks(
        xbel, [](const std::string& name, const std::string&) -> std::optional<std::string> {
            return name.empty() ? std::nullopt : std::optional(name + ".desktop");
        });
    if (!eachOnce(applications)) {
        finding("a recent application is listed twice");
    }
    const std::string name = uses->empty() ? std::string("app") : uses->front().application;
    if (recentDocumentsFromBookmarks(xbel, name, 3).size() > 3) {
        finding("more recent documents than the limit");
    }
    const auto uris = recentDocumentURIsOfApplication(xbel, name + ".desktop", 4);
    if (uris.size() > 4 || !eachOnce(uris)) {
        finding("an application's documents past the limit or twice");
    }
    return 0;
}

// The text of a recently-used bookmark file for tests: bookmarks of applications, each used at a
// given moment and run as "'<name> %u'".
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

// One bookmark of the URI, used by each (application name, moment in RFC 3339) in that order.
inline std::string bookmark(const std::string& href,
                            const std::vector<std::pair<std::string, std::string>>& apps) {
    std::string text = "<bookmark href=\"" + href +
                       "\" added=\"2026-01-01T00:00:00Z\" modified=\"2026-01-01T00:00:00Z\" "
                       "visited=\"2026-01-01T00:00:00Z\"><info><metadata "
                       "owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
                       "<bookmark:applications>";
    for (const auto& [name, modified] : apps) {
        text += "<bookmark:application name=\"" + name + "\" exec=\"&apos;" + name +
                " %u&apos;\" modified=\"" + modified + "\" count=\"1\"/>";
    }
    return text + "</bookmark:applications></metadata></info></bookmark>";
}

// The file holding the bookmarks in that order.
inline std::string xbel(const std::vector<std::string>& bookmarks) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\" "
                       "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
                       "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">";
    for (const auto& b : bookmarks) {
        text += b;
    }
    return text + "</xbel>";
}

} // namespace vorlane::test_support

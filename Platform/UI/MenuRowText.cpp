/*
 * Breaks a menu title that is too wide into lines, adding word after word until the next would
 * overflow.
 */
#include "Platform/UI/MenuRowText.h"

#include <sstream>

namespace vorlane::platform {

std::vector<std::string>
wrappedMenuRowLines(const std::string& title,
                    const std::function<double(const std::string&)>& advance, double width) {
    if (advance(title) <= width) {
        return {title};
    }
    std::vector<std::string> lines;
    std::string line;
    std::istringstream words(title);
    std::string word;
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // An empty line takes its word unmeasured, so an overlong word gets its own line and no
        // empty line precedes it.
        if (!line.empty() && advance(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace vorlane::platform

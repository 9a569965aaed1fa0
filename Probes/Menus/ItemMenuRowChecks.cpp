// The item menu's row visibility judgements.
#include "Probes/Menus/ItemMenuRowChecks.h"

#include <algorithm>

namespace vorlane::probes {

namespace {

template <typename Titles> std::string rowChecksQuoted(const Titles& titles) {
    std::string text = "[";
    bool first = true;
    for (const auto& title : titles) {
        if (!first) {
            text += ", ";
        }
        first = false;
        text += "\"" + title + "\"";
    }
    return text + "]";
}

} // namespace

std::string quotedTitleList(const std::vector<std::string>& titles) {
    return rowChecksQuoted(titles);
}

std::string quotedTitleList(const std::set<std::string>& titles) {
    return rowChecksQuoted(titles);
}

std::vector<std::string> titlesWithout(const std::vector<std::string>& titles,
                                       const std::string& title) {
    std::vector<std::string> kept;
    std::copy_if(titles.begin(), titles.end(), std::back_inserter(kept),
                 [&](const std::string& each) { return each != title; });
    return kept;
}

bool removesExactlyTheRow(const std::vector<std::string>& before,
                          const std::vector<std::string>& off, const std::string& title) {
    const auto shows = [&](const std::vector<std::string>& titles) {
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    };
    return shows(before) && !shows(off) && off == titlesWithout(before, title);
}

bool dividerFollowsTheRow(std::size_t on, std::size_t off, std::size_t restored) {
    // A menu without a divider cannot lose one.
    return on > 0 && off + 1 == on && restored == on;
}

std::vector<std::string> ungovernedRows(const std::vector<std::string>& titles,
                                        const std::set<std::string>& derived,
                                        const std::set<std::string>& exempt) {
    std::vector<std::string> ungoverned;
    for (const auto& title : titles) {
        if (!derived.contains(title) && !exempt.contains(title)) {
            ungoverned.push_back(title);
        }
    }
    return ungoverned;
}

} // namespace vorlane::probes

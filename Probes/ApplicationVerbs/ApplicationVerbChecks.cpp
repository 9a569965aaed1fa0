// The application verb probes' judgements.
#include "Probes/ApplicationVerbs/ApplicationVerbChecks.h"

#include <algorithm>
#include <cstddef>

namespace vorlane::probes {

ApplicationSight sightOf(bool running, const std::vector<std::optional<bool>>& minimized) {
    if (!running) {
        return ApplicationSight::gone;
    }
    bool anyRead = false;
    for (const auto& reading : minimized) {
        if (!reading) {
            continue;
        }
        anyRead = true;
        if (!*reading) {
            return ApplicationSight::shown;
        }
    }
    return anyRead ? ApplicationSight::hidden : ApplicationSight::unreadable;
}

std::string sightDetail(ApplicationSight sight) {
    switch (sight) {
    case ApplicationSight::gone:
        return "running=false";
    case ApplicationSight::unreadable:
        return "hidden=unknown";
    case ApplicationSight::shown:
        return "hidden=false";
    case ApplicationSight::hidden:
        return "hidden=true";
    }
    return "hidden=unknown";
}

std::vector<std::string> expectedWithout(const std::vector<std::string>& baseline,
                                         const std::set<std::string>& removed) {
    std::vector<std::string> kept;
    for (const auto& title : baseline) {
        if (removed.contains(title)) {
            // A divider right above a row is the row's own: the builder sets one only above a
            // row that stands apart, so it goes with the row.
            if (!kept.empty() && kept.back().empty()) {
                kept.pop_back();
            }
            continue;
        }
        if (title.empty() && (kept.empty() || kept.back().empty())) {
            continue;
        }
        kept.push_back(title);
    }
    while (!kept.empty() && kept.back().empty()) {
        kept.pop_back();
    }
    return kept;
}

bool carries(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

bool carriesAll(const std::vector<std::string>& titles, const std::vector<std::string>& required) {
    return std::all_of(required.begin(), required.end(),
                       [&](const std::string& title) { return carries(titles, title); });
}

bool blockSitsBelow(const std::vector<std::string>& titles, const std::vector<std::string>& primary,
                    const std::vector<std::string>& block) {
    std::optional<std::size_t> lastPrimary;
    std::optional<std::size_t> firstBlock;
    for (std::size_t index = 0; index < titles.size(); ++index) {
        if (carries(primary, titles[index])) {
            lastPrimary = index;
        }
        if (carries(block, titles[index]) && !firstBlock) {
            firstBlock = index;
        }
    }
    return lastPrimary && firstBlock && *lastPrimary < *firstBlock;
}

bool quitEndsTheBlock(const std::vector<std::string>& titles,
                      const std::vector<std::string>& block) {
    const auto quit = std::find(titles.begin(), titles.end(), "Quit");
    if (quit == titles.end()) {
        return false;
    }
    return std::all_of(block.begin(), block.end(), [&](const std::string& title) {
        return std::find(titles.begin(), quit, title) != quit;
    });
}

bool groupMenuCarriesBareQuit(const std::vector<std::string>& titles) {
    const std::vector<std::string> alone{"Quit"};
    const std::vector<std::string> withForceQuit{"Quit", "", "Force Quit"};
    return titles == alone || titles == withForceQuit;
}

} // namespace vorlane::probes

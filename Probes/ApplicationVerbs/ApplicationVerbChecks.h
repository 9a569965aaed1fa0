// What the application verb probes judge, as pure functions over the menus' titles and the
// window state they read: whether an application is out of sight (every window of it
// minimized, as hiding leaves it on X11), the menu a verb switched off must leave, where the
// verbs block stands, and the shapes of the Quit rows. A divider row is an empty title.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {

// What the window state tells of an application.
enum class ApplicationSight {
    // No running application has the process identifier.
    gone,
    // It runs, but no window of it answers whether it is minimized.
    unreadable,
    // Some window of it is not minimized.
    shown,
    // Every window that answers is minimized.
    hidden,
};

// From whether it runs and each window's minimized state (none where it could not be read).
ApplicationSight sightOf(bool running, const std::vector<std::optional<bool>>& minimized);

// "hidden=true" or "hidden=false"; "hidden=unknown" without a reading; "running=false" for an
// application that is gone, which is neither hidden nor shown.
std::string sightDetail(ApplicationSight sight);

// The baseline with every entry equal to one of `removed` taken out, each with the divider
// right above it (the builder sets one only above a row that stands apart), and the dividers
// tidied as the builder leaves them: none leading, none trailing, never two in a row.
std::vector<std::string> expectedWithout(const std::vector<std::string>& baseline,
                                         const std::set<std::string>& removed);

// Whether every one of `required` is among the titles.
bool carriesAll(const std::vector<std::string>& titles, const std::vector<std::string>& required);
bool carries(const std::vector<std::string>& titles, const std::string& title);

// At least one of `primary` and one of `block` are present, and every present primary row
// stands above every present block row.
bool blockSitsBelow(const std::vector<std::string>& titles, const std::vector<std::string>& primary,
                    const std::vector<std::string>& block);

// A row is titled exactly "Quit", each of the block's titles has a row, and the first row of
// each stands above the first "Quit".
bool quitEndsTheBlock(const std::vector<std::string>& titles,
                      const std::vector<std::string>& block);

// The group menu of one application offers a bare "Quit": exactly "Quit", or "Quit", a divider
// and "Force Quit" while Force Quit is shown. Anything else fails, a "Quit <name>" among it.
bool groupMenuCarriesBareQuit(const std::vector<std::string>& titles);

} // namespace vorlane::probes

// The titles of a menu's rows as the inspection reads them, for the application verbs' checks.
#pragma once

#include "Probes/Seam/BarReadings.h"

#include <string>
#include <vector>

namespace vorlane::probes {

// Every row's title in menu order, a separator's as the empty text.
inline std::vector<std::string> menuRowTitles(const std::vector<inspection::MenuRowReading>& rows) {
    std::vector<std::string> titles;
    for (const auto& row : rows) {
        titles.push_back(row.kind == platform::MenuItem::Kind::separator ? std::string()
                                                                         : row.title);
    }
    return titles;
}

} // namespace vorlane::probes

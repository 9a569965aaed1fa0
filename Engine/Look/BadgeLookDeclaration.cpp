// Badge look declarations: construction that keeps the preferred look permitted, and hashing.
#include "Engine/Look/BadgeLookDeclaration.h"

#include "Platform/Numbers/Hash.h"

#include <optional>

#include <string>
#include <utility>

namespace vorlane {

BadgeLookDeclaration::BadgeLookDeclaration(BadgeLook preferred, std::set<BadgeLook> alternates)
    : permitted_(std::move(alternates)), preferred_(preferred) {
    permitted_.insert(preferred);
}

std::size_t BadgeLookDeclaration::hash() const {
    std::size_t seed = 0;
    for (const auto look : permitted_) {
        platform::hashCombine(seed, toString(look));
    }
    platform::hashCombine(seed, toString(preferred_));
    return seed;
}

void fromJson(const platform::JsonReader& reader, BadgeLookDeclaration& out) {
    std::set<BadgeLook> permitted;
    if (const auto texts = reader.optionalArray("permitted")) {
        for (const auto& text : *texts) {
            if (const auto look = parseBadgeLook(text.asString())) {
                permitted.insert(*look);
            }
        }
    }
    std::optional<BadgeLook> preferred;
    if (const auto text = reader.optionalString("preferred")) {
        preferred = parseBadgeLook(*text);
    }
    if (!preferred || permitted.count(*preferred) == 0) {
        preferred = BadgeLook::value;
        for (const auto look : allBadgeLooks()) {
            if (permitted.count(look) != 0) {
                preferred = look;
                break;
            }
        }
    }
    out = BadgeLookDeclaration(*preferred, std::move(permitted));
}

} // namespace vorlane

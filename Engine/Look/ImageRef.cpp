// Image references: their payload text, hashing by case then text, and the case-object form
// whose payload label differs per case.
#include "Engine/Look/ImageRef.h"

#include "Platform/Numbers/Hash.h"

#include <string_view>

namespace vorlane {

const std::string& ImageRef::text() const {
    return visit([](const auto& c) -> const std::string& {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, HostImage>) {
            return c.token;
        } else if constexpr (std::is_same_v<C, File>) {
            return c.hash;
        } else {
            return c.name;
        }
    });
}

std::size_t ImageRef::hash() const {
    return platform::hashValues(case_.index(), text());
}

} // namespace vorlane

// The words that say what a store kept of a damaged file: "2 groups, 1 placement pin".
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vorlane {

// How many of one kind of record were kept, with the kind's word for one and for several.
struct KeptCount {
    std::size_t count = 0;
    std::string_view one;
    std::string_view many;
};

// Each count that is not zero with its word, in the given order, joined by ", "; empty when
// nothing was kept.
std::string keptText(std::initializer_list<KeptCount> counts);

} // namespace vorlane

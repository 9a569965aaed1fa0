// The order a test pins for the rows it names, whatever rows a table gains beside them.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::test_support {

// `seen` in its order without the entries that start with `prefix` and that `named` does not
// hold; with no prefix, only the entries `named` holds.
inline std::vector<std::string> onlyNamed(const std::vector<std::string>& seen,
                                          const std::vector<std::string>& named,
                                          std::string_view prefix = {}) {
    std::vector<std::string> kept;
    for (const auto& entry : seen) {
        if (!entry.starts_with(prefix) ||
            std::find(named.begin(), named.end(), entry) != named.end()) {
            kept.push_back(entry);
        }
    }
    return kept;
}

} // namespace vorlane::test_support

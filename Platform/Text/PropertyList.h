// Reading one string out of a property list in its XML form, within limits no ordinary file
// comes near, so a hostile file costs little.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::platform {

struct PropertyListLimits {
    std::size_t maxDepth = 16;
    std::size_t maxObjects = 2048;
};

// The string value of `key` in the top-level dictionary of the XML property list (the last one
// when the key repeats); absent when the key is missing or holds no string, when the document is
// not a well-formed property list whose top level is a dictionary, or when it passes a limit.
// Declared entities may not inflate a small document into a large one. Any thread.
std::optional<std::string> propertyListTopLevelString(std::string_view xml, std::string_view key,
                                                      const PropertyListLimits& limits = {});

} // namespace vorlane::platform

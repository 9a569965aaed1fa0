// Coding path components and their text form.
#include "Platform/Json/CodingPath.h"

namespace vorlane::platform {

const std::string& CodingPathComponent::keyName() const {
    static const std::string none;
    const auto* name = std::get_if<std::string>(&value_);
    return name != nullptr ? *name : none;
}

std::size_t CodingPathComponent::indexValue() const {
    const auto* position = std::get_if<std::size_t>(&value_);
    return position != nullptr ? *position : 0;
}

std::string renderCodingPath(const CodingPath& path) {
    std::string text;
    bool first = true;
    for (const auto& component : path) {
        if (component.isIndex()) {
            text += '[';
            text += std::to_string(component.indexValue());
            text += ']';
        } else {
            if (!first) {
                text += '.';
            }
            text += component.keyName();
        }
        first = false;
    }
    return text;
}

CodingPath appendKey(const CodingPath& path, std::string name) {
    CodingPath extended;
    extended.reserve(path.size() + 1);
    extended = path;
    extended.push_back(CodingPathComponent::key(std::move(name)));
    return extended;
}

CodingPath appendIndex(const CodingPath& path, std::size_t position) {
    CodingPath extended;
    extended.reserve(path.size() + 1);
    extended = path;
    extended.push_back(CodingPathComponent::index(position));
    return extended;
}

} // namespace vorlane::platform

// What was dropped on the bar: files, dragged bar items and links. It is also the argument of an
// item's "accept-drop" capability, so this JSON is what such a call carries.
#pragma once

#include "Engine/Resolution/DroppedItemRef.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct DropInfo {
    // Absolute file URLs ("file:///home/ada/notes.txt"), in drop order.
    std::vector<std::string> files;
    std::vector<DroppedItemRef> items;
    // Absolute URLs that are not file URLs, in drop order.
    std::vector<std::string> urls;

    bool operator==(const DropInfo&) const = default;
};

// Whether `text` is an absolute URL: a scheme, ":", and only characters a URL may hold, with
// every "%" starting an escape of two hex digits.
bool isAbsoluteUrl(std::string_view text);

// {"files": [...], "items": [...], "urls": [...]}; all three always written and required.
// Writing a URL that is not an absolute URL throws EncodingError (it could not be read back);
// reading one fails with dataCorrupted "Invalid URL string." at that element.
nlohmann::json toJson(const DropInfo& value);
void fromJson(const platform::JsonReader& reader, DropInfo& out);

} // namespace vorlane

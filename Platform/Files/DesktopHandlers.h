// What the desktop does with a file or an address: the file URI of a path and back, the readable
// kind of a file's content type, and opening with the default handler for a type or scheme, as
// the file manager would.
#pragma once

#include <optional>
#include <string>

namespace vorlane::platform {

// The file URI of an absolute path (percent-encoded); absent for a relative path.
std::optional<std::string> fileURIOfPath(const std::string& absolutePath);

// The local path a "file://" URI names; absent for any other URI or one that is not well formed.
std::optional<std::string> pathOfFileURI(const std::string& uri);

// Opens the absolute URI ("file:///...", "https://...") with the desktop's default handler for
// its type or scheme; true when a handler accepted it. The handler is started from its desktop
// entry, no shell ever sees the URI. Blocks while the handler is looked up (a slow mount can make
// that long): call it off the main thread.
bool openWithDefaultHandler(const std::string& uri);

// Whether the desktop's virtual file system can address URIs of the scheme ("trash"): without
// it a file manager handed "trash:///" cannot show it. Any thread.
bool desktopAddressesScheme(const std::string& scheme);

// The readable description of the content type a file of this name and kind would have
// ("PDF document", "Folder"), from the name alone, which reads nothing of the file; absent when
// the desktop knows no description. Any thread.
std::optional<std::string> contentKindByName(const std::string& name, bool isDirectory);

} // namespace vorlane::platform

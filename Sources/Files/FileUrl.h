// File URLs as drops carry them ("file:///home/ada/notes%20v2.txt") and the paths the held-file
// identities are made of ("/home/ada/notes v2.txt"). Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::FileUrl {

// The decoded path of a local file URL: "file://", an empty authority or "localhost", then an
// absolute path whose "%XY" escapes are decoded. Absent for another scheme, another host, a
// relative or empty path, a malformed escape, or an escape that decodes to NUL.
std::optional<std::string> path(std::string_view url);

// The file URL of an absolute path, with every byte that is not unreserved, "/" or one of
// "!$&'()*+,;=:@" escaped as "%XY"; path() of the answer gives the path back.
std::string fromPath(std::string_view path);

// The last component of a path, ignoring trailing "/" ("/a/b/" gives "b", "/" gives "/").
std::string lastPathComponent(std::string_view path);

// The text after the last "." of the last component, lower-cased in ASCII; empty when there is
// none, or when the only "." starts the name (".profile").
std::string lowercasedExtension(std::string_view path);

} // namespace vorlane::FileUrl

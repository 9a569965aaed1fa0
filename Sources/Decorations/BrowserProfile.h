// The browser profiles and the badge of one browser window, the service that answers the badges,
// and the rules that turn a window title into a profile and a profile into a badge.
#pragma once

#include "Engine/Look/CodableColor.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// One profile of the browser's catalogue.
struct BrowserProfile {
    // As the browser shows it; the catalogue reader never yields an empty one.
    std::string name;
    // The full name of the account signed in to the profile.
    std::optional<std::string> accountName;
    // That account's given name.
    std::optional<std::string> accountGivenName;
    std::optional<CodableColor> highlightColor;

    bool operator==(const BrowserProfile&) const = default;
};

// The badge of one browser window.
struct BrowserProfileMark {
    std::string initials;
    CodableColor tint;

    bool operator==(const BrowserProfileMark&) const = default;
};

// Main thread only; never fails. A service that cannot read the browser answers no marks.
class BrowserProfileService {
public:
    virtual ~BrowserProfileService() = default;

    // Identity token of each browser window that carries a badge, to its mark.
    virtual std::map<std::string, BrowserProfileMark> marks() const = 0;
};

// Pure; safe anywhere. Lengths count user-perceived characters.
namespace BrowserProfilePolicy {

// A catalogue with fewer profiles badges nothing.
inline constexpr std::size_t minimumProfilesForABadge = 2;
// The tint of a profile without a colour of its own.
CodableColor fallbackTint();

// The texts under which the browser may name the profile in a window title, longest first
// (equal lengths keep this order): given + " (" + name + ")", account + " (" + name + ")",
// account, given, name, each from the trimmed fields and only when none of its parts is empty.
std::vector<std::string> displayNames(const BrowserProfile& profile);
// The first profile, in list order, one of whose display names equals the trimmed text after the
// title's last " - " (canonically equal texts are equal; case and accents count).
std::optional<BrowserProfile> profile(const std::string& windowTitle,
                                      const std::vector<BrowserProfile>& profiles);
// The initials and colour (or the fallback tint) of the title's profile; none for fewer than
// two profiles, no profile, or empty initials.
std::optional<BrowserProfileMark> mark(const std::string& windowTitle,
                                       const std::vector<BrowserProfile>& profiles);
// Upper-cased: the first characters of the first two words, or of a single word its first
// character when it is longer than two characters and the whole word otherwise; empty for a
// blank name.
std::string initials(const std::string& profileName);
// Alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7, each over 255; higher bits
// are ignored, so a negative 32-bit pattern gives the same colour as the positive one.
CodableColor color(std::int64_t packedARGB);

} // namespace BrowserProfilePolicy

} // namespace vorlane

// The strings the composition and grouping code tells items apart by: the identity forms (from
// Engine/Model/ItemIdentityForms.h), the state and window-count traits, the file verbs, the trash
// identity and the section affinities. Everything here is pure.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Model/TextSet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

namespace SignifyTraits {

inline constexpr std::string_view prefix = "signify:";
// The item stands for a minimized window.
inline constexpr std::string_view minimized = "signify:minimized";
// The item stands for a full-screen window.
inline constexpr std::string_view fullscreen = "signify:fullscreen";

// The state names carried as "signify:" traits ("minimized" for "signify:minimized"); the order
// carries nothing.
std::vector<std::string> stateKeys(const TextSet& traits);

} // namespace SignifyTraits

namespace WindowCountTraits {

inline constexpr std::string_view prefix = "windowcount:";

// "windowcount:" and the count in decimal, a negative count keeping its sign.
std::string trait(std::int64_t count);
// The count of the first "windowcount:" trait: absent without one, or when its text is empty or
// not an optionally signed run of decimal digits.
std::optional<std::int64_t> count(const TextSet& traits);

} // namespace WindowCountTraits

// Advertised by document and folder items as capability keys without handlers; the host's verb
// routing carries them out.
namespace FileItemVerbs {

inline constexpr std::string_view reveal = "app.vorlane.file.reveal";
inline constexpr std::string_view openWith = "app.vorlane.file.openWith";
inline constexpr std::string_view trash = "app.vorlane.file.trash";

const TextSet& all();

} // namespace FileItemVerbs

// The identity of the trash item, "type:trash".
ItemIdentity trashItemIdentity();

// The main section: windows, groups, documents, folders and links.
inline constexpr std::string_view primarySectionAffinity = "primary";
// Launchers, launching applications and recent applications.
inline constexpr std::string_view launchersSectionAffinity = "launchers";
// The trash.
inline constexpr std::string_view widgetsSectionAffinity = "widgets";
// Space items before the current Space ("Spaces before current").
inline constexpr std::string_view spacesBeforeSectionAffinity = "spaces.before";
// Space items after the current Space ("Spaces after current").
inline constexpr std::string_view spacesAfterSectionAffinity = "spaces.after";

} // namespace vorlane

// An icon an extension declares for an application reaches exactly that application's items: an
// item of it shows the declared icon, an item of another application keeps its own, the item
// keeps its own once the declaring extension is deactivated, and a person's look edit with an
// image wins over the declared icon. The extension machinery and the decoration are assembled
// here, with an extension that declares an icon and does nothing else; the four items are drawn
// side by side into a board written as evidence, and the verdict names each check.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Look/ImageRef.h"
#include "Engine/Resolution/ItemLook.h"
#include "Probes/Kit/ProbeRun.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vorlane::probes {

inline constexpr std::string_view declaredIconVariable = "VORLANE_PROBE_DECLARED_ICON";
inline constexpr std::string_view declaredIconEvidenceVariable = "VORLANE_PROBE_DECLARED_ICON_DIR";
inline constexpr std::string_view declaredIconBoardFileName = "declared-icon-reach.png";
inline constexpr std::string_view declaredIconOwnerID = "probe.declaredicon.owner";
// The application the owner declares its icon for, and one it names nowhere.
inline constexpr std::string_view declaredIconMatchedBundle = "org.example.declaredicon.matched";
inline constexpr std::string_view declaredIconOtherBundle = "org.example.declaredicon.other";

// Contributes nothing beyond what its manifest declares.
class DeclaredIconInertExtension final : public Extension {
public:
    explicit DeclaredIconInertExtension(ExtensionManifest manifest)
        : manifest_(std::move(manifest)) {}
    const ExtensionManifest& manifest() const override { return manifest_; }
    void activate(std::shared_ptr<ExtensionContext>) override {}

private:
    ExtensionManifest manifest_;
};

// The manifest of the extension that declares "star.fill" for the matched application.
ExtensionManifest declaredIconOwnerManifest();

// The image a look would draw: a composed look's image (possibly none); none for any other look.
std::optional<ImageRef> declaredIconReadBack(const RenderSpec& look);

struct DeclaredIconChecks {
    bool unmatchedReal = false;
    bool matchedDeclared = false;
    bool disabledReal = false;
    bool overrideWins = false;
    // What each item would draw, in board order: undeclared, declared, declared-off,
    // declared+user.
    std::array<std::optional<ImageRef>, 4> images;

    bool allHold() const {
        return unmatchedReal && matchedDeclared && disabledReal && overrideWins;
    }
};

// Builds the two declaring hosts (the owner active, and deactivated) and reads the four items
// back. Main thread.
DeclaredIconChecks runDeclaredIconChecks();

// "DECLARED-ICON PROBE: OK " or "FAIL ", then the four checks as "name=true|false".
std::string declaredIconVerdictLine(bool passed, const DeclaredIconChecks& checks);

void runDeclaredIconReachProbe(const ProbeRun& run);

} // namespace vorlane::probes

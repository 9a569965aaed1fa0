// How the host turns the tokens of host-supplied images into drawable images.
#pragma once

#include "Engine/Rendering/ResolvedImage.h"

#include <optional>
#include <string>

namespace vorlane {

class HostImageResolving {
public:
    virtual ~HostImageResolving() = default;

    // The image for the token, or nullopt when this operation does not know it.
    virtual std::optional<ResolvedImage> resolve(const std::string& token) const = 0;
    // Asked only when resolve() does not know the token.
    virtual std::optional<ResolvedImage> resolveAlternate(const std::string& token) const = 0;
};

// Knows no token: every host image falls back to the icon its caller names. The item views
// draw host images through an image provider of their own, so nothing else is needed here.
class UnresolvedHostImages final : public HostImageResolving {
public:
    std::optional<ResolvedImage> resolve(const std::string&) const override { return std::nullopt; }
    std::optional<ResolvedImage> resolveAlternate(const std::string&) const override {
        return std::nullopt;
    }
};

} // namespace vorlane

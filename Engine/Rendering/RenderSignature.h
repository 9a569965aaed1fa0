// The comparison key of a look: what an item surface last drew, and what leaf measuring is
// keyed on. Two signatures are equal exactly when their looks are.
#pragma once

#include "Engine/Rendering/ItemLook.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace vorlane {

class RenderSignature {
public:
    explicit RenderSignature(RenderSpec spec) : spec_(std::move(spec)) {}

    const RenderSpec& spec() const { return spec_; }

    bool operator==(const RenderSignature&) const = default;
    // As the look hashes.
    std::size_t hash() const { return spec_.hash(); }

private:
    RenderSpec spec_;
};

} // namespace vorlane

template <> struct std::hash<vorlane::RenderSignature> {
    std::size_t operator()(const vorlane::RenderSignature& value) const { return value.hash(); }
};

// The comparison key of a look: what an item surface last drew, and what leaf measuring is
// keyed on. Two signatures are equal exactly when their looks are.
#pragma once

#include "Engine/Resolution/ItemLook.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace vorlane {

class RenderSignature {
public:
    explicit RenderSignature(RenderSpec look) : look_(std::move(look)) {}

    const RenderSpec& look() const { return look_; }

    bool operator==(const RenderSignature&) const = default;
    // As the look hashes.
    std::size_t hash() const { return look_.hash(); }

private:
    RenderSpec look_;
};

} // namespace vorlane

template <> struct std::hash<vorlane::RenderSignature> {
    std::size_t operator()(const vorlane::RenderSignature& value) const { return value.hash(); }
};

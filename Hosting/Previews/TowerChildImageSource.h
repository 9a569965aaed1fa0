// Whether a tower child shows its own leaf image reshaped to its cell, or the captured or
// streamed picture of its window.
#pragma once

#include "Engine/Look/ImageRef.h"

#include <optional>
#include <utility>
#include <variant>

namespace vorlane {

class TowerChildImageSource {
public:
    struct Reshaped {
        ImageRef image;
        bool operator==(const Reshaped&) const = default;
    };
    struct LiveCapture {
        bool operator==(const LiveCapture&) const = default;
    };
    using Case = std::variant<Reshaped, LiveCapture>;

    static TowerChildImageSource reshaped(ImageRef image) {
        return TowerChildImageSource(Reshaped{std::move(image)});
    }
    static TowerChildImageSource liveCapture() { return TowerChildImageSource(LiveCapture{}); }

    // The leaf image reshaped when there is one that is not the reference standing for the live
    // capture; the live capture otherwise.
    static TowerChildImageSource resolve(const std::optional<ImageRef>& leafImageRef,
                                         const ImageRef& liveCaptureRef);

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const TowerChildImageSource&) const = default;

private:
    explicit TowerChildImageSource(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane

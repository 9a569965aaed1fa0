// The live desktop's window pictures, read from the windows' composite pictures.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/X11/X11DesktopCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform::x11 {

class X11WindowCapture : public WindowCapture {
public:
    explicit X11WindowCapture(X11DesktopCache& cache);

    Task<std::optional<CapturedImage>> captureImage(std::uint32_t windowNumber,
                                                    CaptureVariant variant) override;

private:
    using Client = X11ClientTable::Client;
    X11DesktopCache& cache_;
};

} // namespace vorlane::platform::x11

// A plain web view shown as a window of its own, with none of a canvas's seals: it takes the
// keyboard focus when clicked and opens the engine's context menu on a right click. Checks of the
// canvas's seals press it the same way they press a canvas, so a press that reaches nothing here
// shows the instrument failed, not the seal held.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorlane::platform {

// Held by this interface; the engine behind it lives in the engine's module (see WebEngine.h).
class UnsealedWebView {
public:
    // A framed-less top-level window at `frame` (global, bottom-left, y up) showing only the
    // view, on a fresh in-memory profile, shown and asked to become active. Needs a widget
    // application made after prepareWebEngine() (std::logic_error without it); null when the
    // engine's module cannot be opened. Main thread only.
    static std::unique_ptr<UnsealedWebView> make(const Rect& frame);
    virtual ~UnsealedWebView();
    UnsealedWebView(const UnsealedWebView&) = delete;
    UnsealedWebView& operator=(const UnsealedWebView&) = delete;

    virtual void loadHtml(const std::string& html) = 0;
    virtual bool isLoading() const = 0;
    // The window's number, for WindowSystemPointer.
    virtual std::uint64_t windowNumber() const = 0;
    virtual Size size() const = 0;
    // Whether the view or any part of it holds the keyboard focus.
    virtual bool hasKeyboardFocus() const = 0;

protected:
    UnsealedWebView() = default;
};

} // namespace vorlane::platform

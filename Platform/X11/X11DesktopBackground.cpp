// The root's background pixmap through the one xcb layer.
#include "Platform/X11/X11DesktopBackground.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/DescriptorWatch.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbPictures.h"

#include <utility>

namespace vorlane::platform::x11 {

std::shared_ptr<X11DesktopBackground> X11DesktopBackground::open(const char* displayName) {
    return std::shared_ptr<X11DesktopBackground>(new X11DesktopBackground(
        displayName ? std::optional<std::string>(displayName) : std::nullopt));
}

X11DesktopBackground::X11DesktopBackground(std::optional<std::string> displayName)
    : displayName_(std::move(displayName)) {}

bool X11DesktopBackground::opened() {
    if (std::exchange(openTried_, true)) {
        return connection_ != nullptr;
    }
    connection_ = XcbConnection::open(displayName_ ? displayName_->c_str() : nullptr);
    if (!connection_) {
        debugLog("desktop background: the display cannot be reached; no picture is read");
        return false;
    }
    connection_->watchProperties(connection_->root());
    connection_->flush();
    pixmap_ = namedPixmap();
    const std::weak_ptr<X11DesktopBackground> weak = weak_from_this();
    watch_ = watchReadable(
        connection_->fileDescriptor(),
        [weak] {
            if (const auto held = weak.lock()) {
                held->drain(true);
            }
        },
        [weak] {
            if (const auto held = weak.lock()) {
                held->drain(false);
            }
        });
    return true;
}

X11DesktopBackground::~X11DesktopBackground() = default;

std::uint32_t X11DesktopBackground::namedPixmap() {
    const auto named = connection_->properties(
        {PropertyRequest{connection_->root(), connection_->atom(Atom::xrootpmapId)},
         PropertyRequest{connection_->root(), connection_->atom(Atom::esetrootPmapId)}});
    for (const auto& value : named) {
        if (const auto pixmap = value ? value->firstCardinal() : std::nullopt;
            pixmap && *pixmap != 0) {
            return *pixmap;
        }
    }
    return 0;
}

void X11DesktopBackground::drain(bool readSocket) {
    assertMainThread("X11DesktopBackground.drain");
    if (connection_->hasError()) {
        // A broken connection reads as readable for ever.
        watch_.reset();
        return;
    }
    bool named = false;
    while (const auto event = connection_->pollEvent(readSocket)) {
        if (event->kind == XEvent::Kind::property && event->window == connection_->root() &&
            (event->atom == connection_->atom(Atom::xrootpmapId) ||
             event->atom == connection_->atom(Atom::esetrootPmapId))) {
            named = true;
        }
    }
    if (!named) {
        return;
    }
    // A setter that draws into the pixmap it already named renames it: read it again either way.
    pixmap_ = namedPixmap();
    ++generation_;
    observers_.callEach();
}

std::shared_ptr<const CapturedImage> X11DesktopBackground::picture() {
    assertMainThread("X11DesktopBackground.picture");
    if (!opened()) {
        return nullptr;
    }
    if (readGeneration_ != generation_) {
        readGeneration_ = generation_;
        picture_.reset();
        if (pixmap_ != 0) {
            if (auto image = XcbPictures(*connection_).pixmapImage(pixmap_, 0, maximumPixmapSide)) {
                picture_ = std::make_shared<const CapturedImage>(std::move(*image));
            }
        }
    }
    return picture_;
}

std::shared_ptr<Disposable> X11DesktopBackground::observeChanges(std::function<void()> observer) {
    assertMainThread("X11DesktopBackground.observeChanges");
    (void)opened();
    const auto id = observers_.add([observer = std::move(observer)] { observer(); });
    return makeRegistryToken<X11DesktopBackground>(
        weak_from_this(), [id](X11DesktopBackground& self) { self.observers_.remove(id); });
}

} // namespace vorlane::platform::x11

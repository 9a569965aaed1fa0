// The in-process image loader over a sealed copy of the image.
#include "Hosting/Extensions/InProcessImageLoader.h"

#include "Platform/Crypto/Sha256.h"
#include "Platform/Loading/SealedImage.h"
#include "Platform/Logging/DebugLog.h"

#include <exception>
#include <utility>

namespace vorlane {

LoadedInProcessImage::LoadedInProcessImage(std::shared_ptr<Extension> instance,
                                           std::unique_ptr<platform::DynamicImage> imageHandle)
    : instance_(std::move(instance)), imageHandle_(std::move(imageHandle)) {}

LoadedInProcessImage::~LoadedInProcessImage() {
    unload();
}

void LoadedInProcessImage::unload() {
    // Destroying the extension may run code that lies in the image, so this comes before the
    // close.
    instance_.reset();
    // Moving the handle out leaves the member null before close() runs, so the destructor finds
    // nothing to close after an explicit unload().
    if (auto handle = std::move(imageHandle_)) {
        handle->close();
    }
}

std::unique_ptr<LoadedInProcessImage>
InProcessImageLoader::load(const std::filesystem::path& image,
                           const std::optional<std::string>& expectedDigest,
                           InProcessLoadFailure* failure) const {
    // Records the reason if the caller asked for one and yields the null result.
    const auto fail = [failure](InProcessLoadFailure why) {
        if (failure != nullptr) {
            *failure = why;
        }
        return nullptr;
    };
    auto copy = platform::SealedImage::copy(image);
    if (!copy) {
        return fail(InProcessLoadFailure::unreadable);
    }
    // The digest is taken over the copy that is opened below, not over the file at the path, so a
    // file replaced in between cannot be checked as one set of bytes and opened as another.
    // Without an expected digest nothing is compared.
    if (expectedDigest && platform::sha256Hex(copy->bytes()) != *expectedDigest) {
        platform::debugLog([&] {
            return "not opening " + image.string() +
                   ": its bytes are not the ones that were checked";
        });
        return fail(InProcessLoadFailure::changed);
    }
    auto handle = platform::DynamicImage::open(std::move(copy));
    if (!handle) {
        return fail(InProcessLoadFailure::notALibrary);
    }
    using Entry = Extension* (*)();
    const auto entry = reinterpret_cast<Entry>(handle->symbol(std::string(entrySymbol)));
    if (entry == nullptr) {
        return fail(InProcessLoadFailure::noEntry);
    }
    // Declared after the handle and so destroyed before it, should building the result below
    // throw.
    std::shared_ptr<Extension> instance;
    try {
        instance.reset(entry());
    } catch (const std::exception& error) {
        platform::debugLog(
            [&] { return "the entry of " + image.string() + " failed: " + error.what(); });
        return fail(InProcessLoadFailure::entryFailed);
    } catch (...) {
        platform::debugLog([&] { return "the entry of " + image.string() + " failed"; });
        return fail(InProcessLoadFailure::entryFailed);
    }
    // An entry that returned null leaves this pointer empty, and is reported under the same reason
    // as one that threw.
    if (!instance) {
        return fail(InProcessLoadFailure::entryFailed);
    }
    return std::make_unique<LoadedInProcessImage>(std::move(instance), std::move(handle));
}

} // namespace vorlane

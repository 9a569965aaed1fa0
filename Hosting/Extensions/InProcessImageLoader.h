// Opening an extension image inside the program: a sealed copy of the image file is made, checked
// against the digest the caller's trust decision was made on, and opened; its entry's extension is
// kept with the image that holds its code.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Platform/Loading/DynamicImage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// The extension an image's entry returned, and the image.
class LoadedInProcessImage final {
public:
    LoadedInProcessImage(std::shared_ptr<Extension> instance,
                         std::unique_ptr<platform::DynamicImage> imageHandle);
    LoadedInProcessImage(const LoadedInProcessImage&) = delete;
    LoadedInProcessImage& operator=(const LoadedInProcessImage&) = delete;
    // Unloads, extension first.
    ~LoadedInProcessImage();

    // Null once unloaded.
    const std::shared_ptr<Extension>& instance() const { return instance_; }
    bool hasImageHandle() const { return imageHandle_ != nullptr; }

    // Lets go of the extension, then closes the image; later calls do nothing. The image is opened
    // resident, so an extension someone else still holds keeps its code.
    void unload();

private:
    std::shared_ptr<Extension> instance_;
    std::unique_ptr<platform::DynamicImage> imageHandle_;
};

// Why an image did not open, for the row that lists it.
enum class InProcessLoadFailure {
    unreadable,  // the file could not be copied
    changed,     // its bytes are not the ones that were checked
    notALibrary, // it does not open as a shared library
    noEntry,     // it opens, but exports no entry
    entryFailed, // its entry threw or returned null
};

// No state of its own; runs on the caller's thread.
class InProcessImageLoader final {
public:
    // The symbol every image exports: a C function without arguments returning an owned
    // `Extension*`.
    static constexpr std::string_view entrySymbol = "vorlane_runner_extension_entry";

    // Absent, with nothing left open, when the file cannot be copied or opened as a library,
    // when `expectedDigest` is given and the copy's own SHA-256 (lower-case hexadecimal) differs
    // from it (the file changed since it was checked), when the image lacks the entry, or when the
    // entry returns null or throws; `failure`, when given, is then told which (the debug log has
    // the loader's words).
    std::unique_ptr<LoadedInProcessImage>
    load(const std::filesystem::path& image,
         const std::optional<std::string>& expectedDigest = std::nullopt,
         InProcessLoadFailure* failure = nullptr) const;
};

} // namespace vorlane

// A dynamic library opened at run time (extension images): open, look up a symbol, close once.
#pragma once

#include "Platform/Loading/SealedImage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class DynamicImage final {
public:
    enum class Binding {
        // Every symbol bound at once and made available to images opened later.
        nowGlobal,
        // Every symbol bound at once, kept to this image.
        nowLocal,
        // As nowLocal, and never unmapped, even once closed: objects the image made may outlive
        // the handle, and their code with them.
        nowLocalResident,
    };

    // Absent when the file cannot be opened as a dynamic library; the loader's reason is kept
    // for the debug log only.
    static std::unique_ptr<DynamicImage> open(const std::filesystem::path& path, Binding binding);
    // Opens a sealed copy with nowLocalResident. The loader knows an image by the name it was
    // opened by and answers a later open of that name with it, so a copy that opened stays for the
    // rest of the process: its name is never given to another copy.
    static std::unique_ptr<DynamicImage> open(std::shared_ptr<const SealedImage> copy);
    // Where a module the build makes beside the programs is looked for: beside the running
    // program first (where a build and an install put both), then `builtAt` (where the build made
    // it; null for nowhere else).
    static std::vector<std::filesystem::path> modulePlaces(const std::string& fileName,
                                                           const char* builtAt);
    // A module of the build opened for the rest of the process: the image and its entry, or,
    // when none opened, why not (in words for a log or an error's detail).
    struct Module {
        std::unique_ptr<DynamicImage> image;
        void* entry = nullptr;
        std::string why;
    };
    // Opens the first of `modulePlaces(fileName, builtAt)` that is there, opens and has
    // `entryName`, nowLocalResident: objects and threads its code made may outlive any handle.
    static Module openModule(const std::string& fileName, const char* builtAt,
                             const std::string& entryName);
    // The same, with the entry as the function type the module exports.
    template <class Entry> struct ModuleWithEntry {
        Module module;
        Entry entry = nullptr;
    };
    template <class Entry>
    static ModuleWithEntry<Entry> openModuleWith(const std::string& fileName, const char* builtAt,
                                                 const std::string& entryName) {
        ModuleWithEntry<Entry> opened{openModule(fileName, builtAt, entryName), nullptr};
        opened.entry = reinterpret_cast<Entry>(opened.module.entry);
        return opened;
    }

    DynamicImage(const DynamicImage&) = delete;
    DynamicImage& operator=(const DynamicImage&) = delete;
    // Destroying the object closes the image if close() has not.
    ~DynamicImage();

    // The address of an exported symbol, or null when the image has none by that name (or is
    // closed).
    void* symbol(const std::string& name) const;

    // Closes the image once; later calls do nothing. Whoever closes an image must hold nothing
    // that its code supplied.
    void close();
    bool isOpen() const { return handle_ != nullptr; }

private:
    explicit DynamicImage(void* handle) : handle_(handle) {}
    void* handle_;
};

} // namespace vorlane::platform

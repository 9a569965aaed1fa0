// Named pasteboards of the program.
#include "Platform/UI/Pasteboard.h"

#include "Platform/Scheduling/MainThread.h"

#include <cstdint>

#include <unistd.h>

namespace vorlane::platform {

std::shared_ptr<Pasteboard> Pasteboard::withUniqueName() {
    assertMainThread("Pasteboard.withUniqueName");
    static std::uint64_t made = 0;
    ++made;
    const std::string name =
        "app.vorlane.pasteboard." + std::to_string(::getpid()) + "." + std::to_string(made);
    return std::shared_ptr<Pasteboard>(new Pasteboard(name));
}

void Pasteboard::clearContents() {
    assertMainThread("Pasteboard.clearContents");
    items_.clear();
    ++changeCount_;
}

void Pasteboard::writeObjects(std::vector<PasteboardItem> items) {
    assertMainThread("Pasteboard.writeObjects");
    for (auto& item : items) {
        items_.push_back(std::move(item));
    }
    ++changeCount_;
}

std::vector<std::string> Pasteboard::readFileURLs() const {
    assertMainThread("Pasteboard.readFileURLs");
    std::vector<std::string> urls;
    for (const auto& item : items_) {
        urls.insert(urls.end(), item.fileURLs.begin(), item.fileURLs.end());
    }
    return urls;
}

} // namespace vorlane::platform

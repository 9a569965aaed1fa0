// Pasteboards of this program by name. The display's selections are shared with every client
// of the X server, so what the program writes to read back itself (the items a drag would carry,
// checked before any drag runs) goes to a pasteboard of its own, which no other program sees and
// no other pasteboard of the program shares.
#pragma once

#include "Platform/UI/Drags.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane::platform {

// Main thread only.
class Pasteboard final {
public:
    // A new, empty pasteboard under a name no other pasteboard of this process has had.
    static std::shared_ptr<Pasteboard> withUniqueName();

    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

    const std::string& name() const { return name_; }
    // Drops every item; the change count goes up by one.
    void clearContents();
    // Appends the items in order; the change count goes up by one.
    void writeObjects(std::vector<PasteboardItem> items);
    // The file URLs of every item, in item order and then in each item's order.
    std::vector<std::string> readFileURLs() const;
    const std::vector<PasteboardItem>& items() const { return items_; }
    // How many times the contents changed since the pasteboard was made.
    int changeCount() const { return changeCount_; }

private:
    explicit Pasteboard(std::string name) : name_(std::move(name)) {}

    std::string name_;
    std::vector<PasteboardItem> items_;
    int changeCount_ = 0;
};

} // namespace vorlane::platform

// Icon pictures kept on disk between starts, as they were drawn: an icon file that needs the font
// machinery or a large decode to draw (a vector icon with text, a big PNG scaled down) costs the
// bar's first picture more than all the rest of its drawing, and the same few icons stand on the
// bar at every start. A kept picture is used only while its icon file is unchanged: each entry
// names the file, its change time and length and the size it was drawn at, and any difference,
// or an entry that does not read back whole, is a miss (the file is drawn again and the entry
// written anew). Entries are written atomically, so a bar reading while another writes sees the
// old entry or the new; the folder holds at most `capacity` entries, the oldest going first.
#pragma once

#include "Platform/UI/Bitmap.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorlane::platform {

class IconPictureStore {
public:
    static constexpr std::size_t defaultCapacity = 512;

    explicit IconPictureStore(std::filesystem::path folder, std::size_t capacity = defaultCapacity);

    // The picture kept for the icon file drawn at `side` pixels (0: at its own size); absent when
    // none is kept for the file as it is now. Never throws.
    std::optional<Bitmap> find(const std::string& iconFile, int side) const;
    // Keeps the picture for the file as it is now. Never throws: a folder that cannot be written
    // keeps nothing, and the bar draws the icon again next time.
    void keep(const std::string& iconFile, int side, const Bitmap& picture) const;
    // The kept picture, else what `draw` draws, kept under the file as it was before the drawing.
    std::optional<Bitmap> keptOrDrawn(const std::string& iconFile, int side,
                                      const std::function<std::optional<Bitmap>()>& draw) const;

    // The same for a picture drawn from a document the program holds (its own artwork) rather
    // than a file, kept under the document's text and the size: the artwork of another build, if
    // it changed, is drawn anew.
    std::optional<Bitmap>
    keptOrDrawnDocument(const std::string& document, int side,
                        const std::function<std::optional<Bitmap>()>& draw) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    // Drawn, and kept under `key` in the entry `named` and `side` name; only drawn without a key.
    std::optional<Bitmap>
    keptOrDrawnUnder(const std::optional<std::string>& key, const std::string& named, int side,
                     const std::function<std::optional<Bitmap>()>& draw) const;

    std::filesystem::path folder_;
    std::size_t capacity_;
};

} // namespace vorlane::platform

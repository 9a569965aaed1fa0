// The file-open panel: the user picks one existing file, starting in a folder, shown modally.
// Live on a QFileDialog; in tests a script answers.
#pragma once

#include "Platform/UI/Bitmap.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

struct OpenPanelRequest {
    // The folder the panel starts in.
    std::string directory;
    // The title of the button that confirms the choice.
    std::string prompt;
    // What the panel asks for, shown as its title.
    std::string message;
    // The content types that may be chosen (for example "application/x-desktop"); any when
    // empty. Folders are never chosen.
    std::vector<std::string> contentTypes;

    bool operator==(const OpenPanelRequest&) const = default;
};

// Shows the panel and answers the absolute path of the chosen file; none when the user cancels.
// Work queued on the main executor keeps running while it waits.
class OpenPanelPresenter {
public:
    virtual ~OpenPanelPresenter() = default;
    virtual std::optional<std::string> runModal(const OpenPanelRequest& request) = 0;
};

// A QFileDialog of the toolkit's own (named "open-panel") in its own event loop. Needs a
// QApplication.
class QtOpenPanelPresenter final : public OpenPanelPresenter {
public:
    std::optional<std::string> runModal(const OpenPanelRequest& request) override;
};

// The toolkit's panel for a request as runModal shows it, built, laid out at its own size over
// the window's background colour and drawn without ever being shown (a self-check's picture of
// it). Needs a QApplication.
struct OpenPanelDrawing {
    // The width of the panel's content in points; none when it has no content of its own.
    std::optional<double> contentWidth;
    // None when the content drew nothing.
    std::optional<Bitmap> bitmap;
};
OpenPanelDrawing drawOpenPanel(const OpenPanelRequest& request);

// Answers from a queue and keeps every request shown; with nothing queued the user cancels.
class ScriptedOpenPanelPresenter final : public OpenPanelPresenter {
public:
    void answerNext(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
    const std::vector<OpenPanelRequest>& shown() const { return shown_; }

    std::optional<std::string> runModal(const OpenPanelRequest& request) override;

private:
    std::vector<std::optional<std::string>> answers_;
    std::vector<OpenPanelRequest> shown_;
};

} // namespace vorlane::platform

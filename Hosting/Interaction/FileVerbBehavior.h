// The verbs of a file or folder item: show it in the file manager, offer a panel to choose an
// application, and open the item with the chosen application.
#pragma once

#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Platform/Scheduling/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// How the open-with panel is set up before it is shown: one application, never a folder.
struct OpenPanelConfiguration {
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    // Application bundles are chosen as files, not browsed into.
    bool treatsPackagesAsDirectories = false;
    // The content types that may be chosen: applications (on Linux, desktop entries).
    std::vector<std::string> allowedContentTypes;
    // Where the panel starts: the applications folder.
    std::string directory;
    std::string prompt;
    std::string message;

    bool operator==(const OpenPanelConfiguration&) const = default;
};

namespace FileVerbBehavior {

// Opens a document with an application; finishes when the opening has.
using Opener =
    std::function<platform::Task<void>(std::string documentURL, std::string applicationURL)>;

void reveal(DocumentWorkspace& workspace, const std::string& fileURL);
OpenPanelConfiguration makeOpenWithPanel();
// Opens the document with the application without prompting; a failure is swallowed.
platform::Task<void> systemOpen(std::shared_ptr<DocumentWorkspace> workspace,
                                std::string documentURL, std::string applicationURL);
// The open-with verb once its panel closed: the chosen application opens the item; a cancelled
// panel (nothing chosen) does nothing.
platform::Task<void> openWithChoice(std::shared_ptr<DocumentWorkspace> workspace,
                                    std::string documentURL,
                                    std::optional<std::string> chosenApplicationURL);
// Runs the opener with the document first and the application second.
platform::Task<void> open(std::string documentURL, std::string applicationURL, Opener opener);

} // namespace FileVerbBehavior

} // namespace vorlane

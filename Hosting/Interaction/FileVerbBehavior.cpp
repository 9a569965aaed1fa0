// The file verbs.
#include "Hosting/Interaction/FileVerbBehavior.h"

#include "Platform/Scheduling/Cancellation.h"

#include <exception>
#include <utility>

namespace vorlane::FileVerbBehavior {

// Hands file actions to the document workspace and sets up the panel for picking an application.
// The open-with path runs from openWithChoice through systemOpen to the workspace, while open runs
// whatever opener the caller supplies and lets its failure through.
void reveal(DocumentWorkspace& workspace, const std::string& fileURL) {
    workspace.reveal(fileURL);
}

OpenPanelConfiguration makeOpenWithPanel() {
    OpenPanelConfiguration panel;
    panel.allowedContentTypes = {"application/x-desktop"};
    panel.directory = "/usr/share/applications";
    panel.prompt = "Open";
    panel.message = "Choose an application to open this item";
    return panel;
}

platform::Task<void> systemOpen(std::shared_ptr<DocumentWorkspace> workspace,
                                std::string documentURL, std::string applicationURL) {
    // The coroutine's frame owns the workspace, so it lives until the awaited open finishes even
    // if the caller drops its own pointer.
    const auto owner = std::move(workspace);
    try {
        (void)co_await owner->open(std::move(documentURL), std::move(applicationURL));
    } catch (const platform::CancellationError&) {
        // Cancellation passes on to the awaiting coroutine instead of ending here like other
        // failures.
        throw;
    } catch (const std::exception&) {
        // The workspace's failure stays here: the verb has nothing to tell the user.
    }
}

platform::Task<void> openWithChoice(std::shared_ptr<DocumentWorkspace> workspace,
                                    std::string documentURL,
                                    std::optional<std::string> chosenApplicationURL) {
    if (!chosenApplicationURL) {
        co_return;
    }
    co_await systemOpen(std::move(workspace), std::move(documentURL),
                        std::move(*chosenApplicationURL));
}

platform::Task<void> open(std::string documentURL, std::string applicationURL, Opener opener) {
    // The function object stays in this frame while its task runs, since a coroutine lambda reads
    // its captures from that object.
    const Opener run = std::move(opener);
    co_await run(std::move(documentURL), std::move(applicationURL));
}

} // namespace vorlane::FileVerbBehavior

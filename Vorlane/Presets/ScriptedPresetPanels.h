// The preset panels' scripted twin: each modal is recorded as shown, hands its accessory to the
// test before it answers, runs the test's work "while it is up" (the main executor's queue, as
// the toolkit's modal loop would), then answers from a queue.
#pragma once

#include "Vorlane/Presets/PresetPanels.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class ScriptedPresetPanels final : public PresetPanels {
public:
    struct ShownAlert {
        platform::Alert alert;
        bool hadAccessory = false;
    };
    struct ShownSavePanel {
        std::vector<std::string> allowedTypes;
        bool canCreateFolders = false;
        bool hadAccessory = false;
        // The proposed file name when the panel came up, then after each change while it was.
        std::vector<std::string> proposedFileNames;
    };

    // An alert with nothing queued answers its first button; a panel with nothing queued is
    // cancelled.
    void answerAlert(std::size_t button) { alertAnswers_.push_back(button); }
    void answerSavePanel(std::optional<std::filesystem::path> path) {
        saveAnswers_.push_back(std::move(path));
    }
    void answerOpenPanel(std::optional<std::filesystem::path> path) {
        openAnswers_.push_back(std::move(path));
    }
    // Runs with the accessory of every alert or save panel that has one, before it answers.
    void setOnAccessory(std::function<void(QWidget& accessory)> work) {
        onAccessory_ = std::move(work);
    }
    // Runs while every modal is up, after the accessory was handed over.
    void setWhileOpen(std::function<void()> work) { whileOpen_ = std::move(work); }

    const std::vector<ShownAlert>& shownAlerts() const { return alerts_; }
    const std::vector<ShownSavePanel>& shownSavePanels() const { return savePanels_; }
    const std::vector<PresetOpenPanelRequest>& shownOpenPanels() const { return openPanels_; }
    // Every modal in the order shown: "alert", "save" or "open".
    const std::vector<std::string>& order() const { return order_; }

    // Throws std::out_of_range when the queued button is not one the alert has.
    std::size_t runAlert(const platform::Alert& alert, QWidget* accessory) override;
    std::optional<std::filesystem::path> runSavePanel(PresetSavePanel& panel) override;
    std::optional<std::filesystem::path>
    runOpenPanel(const PresetOpenPanelRequest& request) override;

private:
    void whileUp(QWidget* accessory);

    std::deque<std::size_t> alertAnswers_;
    std::deque<std::optional<std::filesystem::path>> saveAnswers_;
    std::deque<std::optional<std::filesystem::path>> openAnswers_;
    std::function<void(QWidget&)> onAccessory_;
    std::function<void()> whileOpen_;
    std::vector<ShownAlert> alerts_;
    std::vector<ShownSavePanel> savePanels_;
    std::vector<PresetOpenPanelRequest> openPanels_;
    std::vector<std::string> order_;
};

} // namespace vorlane

// The seam's own way into a searched settings window's handle, shared by the inspection's
// readings of it and the driving port's acts on it; no check includes it.
#pragma once

#include "Probes/Seam/SettingsWindowReadings.h"

#include <memory>
#include <utility>

namespace vorlane::inspection {

struct SearchedSettingsWindow::Access {
    static SearchedSettingsWindow of(std::shared_ptr<SettingsSidebarController> controller) {
        SearchedSettingsWindow window;
        window.controller_ = std::move(controller);
        return window;
    }
    static SettingsSidebarController* controller(const SearchedSettingsWindow& window) {
        return window.controller_.get();
    }
};

} // namespace vorlane::inspection

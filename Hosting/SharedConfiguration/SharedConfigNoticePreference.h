// Whether the message after a shared file is saved explains what the file carries.
#pragma once

#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <string_view>

namespace vorlane {

// Every read goes to the store; nothing is cached.
class SharedConfigNoticePreference final {
public:
    static constexpr std::string_view defaultsKey = "vorlane.presets.explainSharedFile";

    explicit SharedConfigNoticePreference(std::shared_ptr<platform::UserDefaults> defaults);

    // True unless a truth value false is stored.
    bool isEnabled() const;
    void setEnabled(bool enabled);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane

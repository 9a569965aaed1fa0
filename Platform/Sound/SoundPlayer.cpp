// Theme sounds through libcanberra, one context per sound.
#include "Platform/Sound/SoundPlayer.h"

#include <canberra.h>

namespace vorlane::platform {
namespace {

class CanberraSound final : public Sound {
public:
    CanberraSound(ca_context* context, std::string eventId)
        : context_(context), eventId_(std::move(eventId)) {}
    ~CanberraSound() override { ca_context_destroy(context_); }
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    // Asynchronous in every backend; a failure (no device, the server went away) is ignored.
    void play() override {
        (void)ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventId_.c_str(), nullptr);
    }

private:
    ca_context* context_;
    std::string eventId_;
};

class CanberraSoundPlayer final : public SoundPlayer {
public:
    std::unique_ptr<Sound> load(const std::string& eventId) override {
        ca_context* context = nullptr;
        if (ca_context_create(&context) != CA_SUCCESS) {
            return nullptr;
        }
        (void)ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Vorlane",
                                      CA_PROP_APPLICATION_ID, "app.vorlane", nullptr);
        if (ca_context_open(context) != CA_SUCCESS) {
            ca_context_destroy(context);
            return nullptr;
        }
        // Only a sound server caches; where it does, a sound the theme lacks is known now.
        // Other backends find out when playing, which then stays silent.
        if (ca_context_cache(context, CA_PROP_EVENT_ID, eventId.c_str(), nullptr) ==
            CA_ERROR_NOTFOUND) {
            ca_context_destroy(context);
            return nullptr;
        }
        return std::make_unique<CanberraSound>(context, eventId);
    }
};

} // namespace

std::shared_ptr<SoundPlayer> makeCanberraSoundPlayer() {
    return std::make_shared<CanberraSoundPlayer>();
}

} // namespace vorlane::platform

// Theme sounds through libcanberra, one context per sound. The library (with the decoders and
// sound backends it loads) is opened with the first sound made, not linked: most runs of the bar
// play no sound at all.
#include "Platform/Sound/SoundPlayer.h"

#include "Platform/Lifetime/SystemLibrary.h"

#include <canberra.h>

namespace vorlane::platform {
namespace {

#define VORLANE_CANBERRA_FUNCTIONS(X)                                                              \
    X(ca_context_create)                                                                           \
    X(ca_context_destroy)                                                                          \
    X(ca_context_change_props)                                                                     \
    X(ca_context_open)                                                                             \
    X(ca_context_cache)                                                                            \
    X(ca_context_play)

struct Canberra {
#define VORLANE_CANBERRA_MEMBER(name) decltype(&::name) name = nullptr;
    VORLANE_CANBERRA_FUNCTIONS(VORLANE_CANBERRA_MEMBER)
#undef VORLANE_CANBERRA_MEMBER
};

// The sound card library's error handler, which would otherwise write each of its errors to the
// terminal: where there is no sound card, eight lines ("cannot find card '0'") for every sound
// played. Those errors say only that the sound stays silent, which playing accepts.
void quietSoundCardErrors(const char*, int, const char*, int, const char*, ...) {}

void silenceSoundCardLibrary() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Opened only where it is installed, as libcanberra's sound card backend opens it; the same
    // loaded library, so the handler is the one that backend's errors go to.
    static SystemLibrary library("libasound.so.2");
    if (auto* set = reinterpret_cast<SetHandler>(library.symbol("snd_lib_error_set_handler"))) {
        (void)set(&quietSoundCardErrors);
    }
}

// The library's functions, or null when the library or any of them is missing: then no sound is
// made.
const Canberra* canberra() {
    static const Canberra* const found = []() -> const Canberra* {
        silenceSoundCardLibrary();
        static SystemLibrary library("libcanberra.so.0");
        static Canberra functions;
#define VORLANE_CANBERRA_FIND(name)                                                                \
    functions.name = reinterpret_cast<decltype(functions.name)>(library.symbol(#name));            \
    if (functions.name == nullptr) {                                                               \
        return nullptr;                                                                            \
    }
        VORLANE_CANBERRA_FUNCTIONS(VORLANE_CANBERRA_FIND)
#undef VORLANE_CANBERRA_FIND
        return &functions;
    }();
    return found;
}

class CanberraSound final : public Sound {
public:
    CanberraSound(const Canberra& library, ca_context* context, std::string eventId)
        : library_(library), context_(context), eventId_(std::move(eventId)) {}
    ~CanberraSound() override { library_.ca_context_destroy(context_); }
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    // Asynchronous in every backend; a failure (no device, the server went away) is ignored.
    void play() override {
        (void)library_.ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventId_.c_str(), nullptr);
    }

private:
    const Canberra& library_;
    ca_context* context_;
    std::string eventId_;
};

class CanberraSoundPlayer final : public SoundPlayer {
public:
    std::unique_ptr<Sound> load(const std::string& eventId) override {
        const Canberra* library = canberra();
        ca_context* context = nullptr;
        if (library == nullptr || library->ca_context_create(&context) != CA_SUCCESS) {
            return nullptr;
        }
        (void)library->ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Vorlane",
                                               CA_PROP_APPLICATION_ID, "app.vorlane", nullptr);
        if (library->ca_context_open(context) != CA_SUCCESS) {
            library->ca_context_destroy(context);
            return nullptr;
        }
        // Only a sound server caches; where it does, a sound the theme lacks is known now.
        // Other backends find out when playing, which then stays silent.
        if (library->ca_context_cache(context, CA_PROP_EVENT_ID, eventId.c_str(), nullptr) ==
            CA_ERROR_NOTFOUND) {
            library->ca_context_destroy(context);
            return nullptr;
        }
        return std::make_unique<CanberraSound>(*library, context, eventId);
    }
};

} // namespace

std::shared_ptr<SoundPlayer> makeCanberraSoundPlayer() {
    return std::make_shared<CanberraSoundPlayer>();
}

} // namespace vorlane::platform

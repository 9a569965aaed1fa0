// GIO's default-handler launch, run on a worker.
#include "Hosting/Files/DesktopOpener.h"

#include <gio/gio.h>

namespace vorlane {

std::optional<std::string> fileURI(const std::string& absolutePath) {
    if (absolutePath.empty() || absolutePath.front() != '/') {
        return std::nullopt;
    }
    gchar* uri = g_filename_to_uri(absolutePath.c_str(), nullptr, nullptr);
    if (uri == nullptr) {
        return std::nullopt;
    }
    std::string result(uri);
    g_free(uri);
    return result;
}

namespace {

bool launchDefault(const std::string& uri) {
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    if (error != nullptr) {
        g_error_free(error);
        return false;
    }
    return launched != FALSE;
}

platform::Task<bool> openOffMain(platform::Worker* worker, std::string uri) {
    auto launch = [uri = std::move(uri)] { return launchDefault(uri); };
    const bool opened = co_await platform::runOffMain(*worker, launch);
    co_return opened;
}

} // namespace

GioDesktopOpener::GioDesktopOpener(platform::Worker& worker) : worker_(&worker) {}

platform::Task<bool> GioDesktopOpener::openURI(std::string uri) {
    return openOffMain(worker_, std::move(uri));
}

} // namespace vorlane

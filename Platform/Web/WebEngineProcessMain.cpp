// The program the web engine runs its pages in (its renderer, and the zygote that forks renderers
// where the sandbox is on): the engine's own entry, plus a way for the bar to have an idle page's
// process hand back the pages of files it mapped. A renderer maps the engine's code in wide
// windows around every page its start-up touched (about 70 MB for a page showing one colour) and
// touches little of it again; nothing outside the process may take pages out of it without a
// privilege the bar does not have. So the bar sends it one signal, and the process takes them out
// itself. It is a program of its own, apart from the bar's code: it is linked with the engine and
// nothing else of ours but the page hand-back, and never with the checked build's sanitizers,
// which the engine's processes cannot run under.
#include "Platform/Startup/StartupPages.h"
#include "Platform/Web/WebEngineProcessSignal.h"

#include <csignal>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The engine's entry for its helper processes, exported by its core library.
namespace QtWebEngineCore {
int processMain(int argc, const char** argv);
} // namespace QtWebEngineCore

// In the sandbox a renderer cannot read the time zone's file; the engine answers the C library's
// local-time calls through the sandbox's broker instead, once the program itself overrides them
// (a library cannot take them over from the C library).
namespace sandbox {
struct tm* localtime_override(const time_t* timep);
struct tm* localtime_r_override(const time_t* timep, struct tm* result);
} // namespace sandbox

extern "C" {
__attribute__((visibility("default"))) struct tm* localtime(const time_t* timep) {
    return sandbox::localtime_override(timep);
}
__attribute__((visibility("default"))) struct tm* localtime64(const time_t* timep) {
    return sandbox::localtime_override(timep);
}
__attribute__((visibility("default"))) struct tm* localtime_r(const time_t* timep,
                                                              struct tm* result) {
    return sandbox::localtime_r_override(timep, result);
}
__attribute__((visibility("default"))) struct tm* localtime64_r(const time_t* timep,
                                                                struct tm* result) {
    return sandbox::localtime_r_override(timep, result);
}
}

namespace {

// Listed once, before the engine runs: the sandbox, once on, lets a renderer read nothing of
// /proc. Only the program and the libraries it was linked with are mapped then, and none of
// them is written to after the loader sealed it, so the list stays true for the process's life
// (a library opened later is not on it and keeps its pages).
const std::vector<vorlane::platform::FileRange>* cleanRanges = nullptr;

void handBackFilePages(int) {
    if (cleanRanges != nullptr) {
        // Pages only this process maps leave memory; the rest leave this process.
        (void)vorlane::platform::pageOut(*cleanRanges);
        vorlane::platform::unmapCleanPages(*cleanRanges);
    }
}

} // namespace

int main(int argc, const char** argv) {
    {
        std::ifstream file("/proc/self/smaps");
        const std::string smaps{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        // Kept for the life of the process, as the handler may run at any time.
        cleanRanges = new std::vector<vorlane::platform::FileRange>(
            vorlane::platform::cleanFileRanges(smaps));
    }
    struct sigaction action = {};
    action.sa_handler = &handBackFilePages;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    (void)sigaction(vorlane::platform::webEngineProcessHandBackSignal, &action, nullptr);
    return QtWebEngineCore::processMain(argc, argv);
}

// The registry of item sources as the settings side sees it: a way to ask that one source be
// polled again on the next resolution pass.
#pragma once

#include <string>

namespace vorlane {

// Registering item sources belongs here too; it joins the interface together with the item
// source type it takes.
class SourceRegistry {
public:
    virtual ~SourceRegistry() = default;

    // Marks the source with exactly this identifier as pending, so the next resolution pass asks
    // it for its items again. An identifier that names no registered source is ignored. Never
    // fails; main thread.
    virtual void signal(const std::string& sourceID) = 0;
};

} // namespace vorlane

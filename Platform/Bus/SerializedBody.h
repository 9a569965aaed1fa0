// A body as the bus hands it over from any client, read into a GVariant of the type it must have.
#pragma once

#include <cstdint>
#include <span>

// GLib's own declarations, so that callers need not see GLib's headers.
typedef struct _GVariant GVariant;
typedef struct _GVariantType GVariantType;

namespace vorlane::platform {

// The body's bytes (D-Bus's serialized form, little-endian) as a value of `type`, owned by the
// caller; null when they are not in normal form. Copied, so the bytes are aligned as GVariant
// wants them, and never trusted: every part is checked as it is read, as the bus does for a
// message from another client (one out of normal form would read as the type's defaults in its
// faulty parts).
GVariant* readSerializedBody(std::span<const std::uint8_t> body, const GVariantType* type);

} // namespace vorlane::platform

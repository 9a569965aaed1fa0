// Reading a serialized bus body.
#include "Platform/Bus/SerializedBody.h"

#include <glib.h>

namespace vorlane::platform {

GVariant* readSerializedBody(std::span<const std::uint8_t> body, const GVariantType* type) {
    GBytes* bytes = g_bytes_new(body.data(), body.size());
    GVariant* value = g_variant_ref_sink(g_variant_new_from_bytes(type, bytes, FALSE));
    g_bytes_unref(bytes);
    if (G_BYTE_ORDER != G_LITTLE_ENDIAN) {
        GVariant* swapped = g_variant_byteswap(value);
        g_variant_unref(value);
        value = swapped;
    }
    if (!g_variant_is_normal_form(value)) {
        g_variant_unref(value);
        return nullptr;
    }
    return value;
}

} // namespace vorlane::platform

// LoadString: string tables come in blocks of sixteen counted strings.
#include <cstring>

#include "platform/kernel.h"
#include "platform/kernel/resources.h"

namespace {

// The string's bytes within its block, or false when the block lacks it.
bool FindString(HINSTANCE instance, UINT id, const uint8_t** text, size_t* length) {
    const platform::ModuleResource* block = platform::ResourceOf(
        instance, FindResource(instance, MAKEINTRESOURCE(id / 16 + 1), RT_STRING));
    if (!block || !block->bytes) return false;
    size_t at = 0;
    for (UINT slot = 0; slot < 16 && at < block->size; ++slot) {
        size_t count = block->bytes[at++];
        if (at + count > block->size) return false;  // a cut-off block: the string is not there
        if (slot == id % 16) {
            *text = block->bytes + at;
            *length = count;
            return count > 0;
        }
        at += count;
    }
    return false;
}

}  // namespace

int16_t LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int16_t size) {
    if (!buffer || size <= 0) return 0;
    const uint8_t* text = nullptr;
    size_t length = 0;
    if (!FindString(instance, id, &text, &length)) {
        buffer[0] = '\0';
        return 0;
    }
    size_t copied = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
    std::memcpy(buffer, text, copied);
    buffer[copied] = '\0';
    return static_cast<int16_t>(copied);
}

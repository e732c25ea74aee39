// Reading entries of a profile file.
#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/module_internal.h"
#include "platform/profile/profile_document.h"
#include "platform/profile/profile_file_io.h"

namespace {

platform::ProfileDocument ReadDocument(LPCSTR file) {
    std::string path = platform::ResolveProfilePath(file);
    return platform::ProfileDocument(path.empty() ? std::string()
                                                  : platform::ReadProfileBytes(path));
}

int16_t CopyCut(const std::string& text, LPSTR buffer, int16_t size) {
    size_t copied =
        text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int16_t>(copied);
}

// Without a key: every key of the section, each ended by a zero, and one
// more zero after the last; keys that do not fit whole are left out.
int16_t CopyKeyList(const std::vector<std::string>& keys, LPSTR buffer, int16_t size) {
    size_t capacity = static_cast<size_t>(size);
    size_t at = 0;
    for (const std::string& key : keys) {
        if (at + key.size() + 2 > capacity) break;
        std::memcpy(buffer + at, key.c_str(), key.size() + 1);
        at += key.size() + 1;
    }
    buffer[at] = '\0';
    if (at + 1 < capacity) buffer[at + 1] = '\0';
    return static_cast<int16_t>(at);
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int16_t defaultValue, LPCSTR file) {
    std::string value;
    if (!section || !key || !ReadDocument(file).find(section, key, value))
        return static_cast<UINT>(defaultValue);
    // The leading decimal digits; none reads as 0. Numbers wrap at 16 bits.
    UINT number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') break;
        number = static_cast<UINT>(number * 10 + static_cast<UINT>(c - '0'));
    }
    return number;
}

int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                int16_t size, LPCSTR file) {
    if (!buffer || size <= 0) return 0;
    if (section && !key) return CopyKeyList(ReadDocument(file).keys(section), buffer, size);
    std::string value;
    if (!section || !ReadDocument(file).find(section, key, value))
        value = defaultValue ? defaultValue : "";
    return CopyCut(value, buffer, size);
}

// Message numbers registered by name, from 0xC000; a name in any case gives
// the same number.
#include <cctype>
#include <map>
#include <string>

#include "platform/user/user_internal.h"

namespace platform::user {

namespace {
std::map<std::string, UINT> registered;
}

void ResetRegisteredMessages() { registered.clear(); }

}  // namespace platform::user

UINT RegisterWindowMessage(LPCSTR name) {
    using platform::user::registered;
    if (!name || !*name) return 0;
    std::string key;
    for (const char* p = name; *p; ++p) key += (char)std::toupper((unsigned char)*p);
    auto it = registered.find(key);
    if (it != registered.end()) return it->second;
    if (registered.size() >= 0x3FFF) return 0;
    UINT number = (UINT)(0xC000 + registered.size());
    registered[key] = number;
    return number;
}

// An entry of a library opened at run time (dlopen), typed as its header
// declares it; false when the library or the entry is missing.
#pragma once

#include <dlfcn.h>

namespace platform {

template <typename Entry>
bool TakeEntry(void* library, const char* name, Entry& entry) {
    entry = library ? reinterpret_cast<Entry>(dlsym(library, name)) : nullptr;
    return entry != nullptr;
}

}  // namespace platform

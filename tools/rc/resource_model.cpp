#include "tools/rc/resource_model.h"

#include <cctype>

namespace rc {

// Resource names are matched without regard to case, so they are kept in capitals.
ResourceId ResourceId::Name(const std::string& name) {
    ResourceId id;
    for (const char c : name)
        id.name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

}  // namespace rc

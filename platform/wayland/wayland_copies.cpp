#include "platform/wayland/wayland_copies.h"

#include <unistd.h>

#include "platform/x11_lock/claim_proof.h"

namespace platform::wayland {

std::string CopiesStem(const std::string& socketName) {
    const int folder = OpenPrivateFolder();
    if (folder < 0) return "";
    close(folder);
    // A path's slashes would name folders; every other byte may stay.
    std::string name = "wayland-";
    for (char c : socketName) name += c == '/' ? '_' : c;
    return PrivateFolderPath() + "/" + name;
}

}  // namespace platform::wayland

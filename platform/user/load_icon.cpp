// LoadIcon: a module's group icon leads to its icon image; instance 0 gives
// the system icons. The same icon asked for again gives the same handle.
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/kernel.h"
#include "platform/kernel/kernel_handles.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resource_formats.h"
#include "platform/kernel/resources.h"
#include "platform/text/ansi_case.h"
#include "platform/user.h"
#include "platform/user/icon_image.h"

namespace platform {

namespace {

// The kernel object behind an HICON. It owns the decoded pixels, so a pointer from IconFromHandle
// is good only while the object lives.
struct IconObject : KernelObject {
    IconObject() : KernelObject(KernelObjectKind::Icon) {}
    IconImage image;
};

// Holds bare handles, not the objects, so an entry can outlive its icon.
std::map<std::pair<HINSTANCE, std::string>, HICON> loadedIcons;

// Names that differ only in case share one entry, so "Main" and "MAIN" give the same handle. An
// integer name is not a pointer to text and must not be read as one.
std::string CacheKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return ResourceNameText(name);
    std::string key = name;
    for (char& c : key) c = static_cast<char>(AnsiUpperChar(static_cast<uint8_t>(c)));
    return key;
}

// The RT_ICON image the group names: the 32 x 32 entry when there is one, else the first.
const ModuleResource* IconOfGroup(HINSTANCE instance, const ModuleResource* group) {
    if (!group->bytes || group->size < sizeof(GroupIconHeader)) return nullptr;
    GroupIconHeader header;
    std::memcpy(&header, group->bytes, sizeof header);
    size_t count = header.count;
    // The whole entry array must fit in the resource; with at least one entry, the first can be
    // copied as the fallback.
    if (sizeof header + count * sizeof(GroupIconEntry) > group->size || count == 0) return nullptr;
    GroupIconEntry chosen;
    std::memcpy(&chosen, group->bytes + sizeof header, sizeof chosen);
    for (size_t i = 0; i < count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group->bytes + sizeof header + i * sizeof entry, sizeof entry);
        if (entry.width == 32 && entry.height == 32) {
            chosen = entry;
            break;
        }
    }
    return ResourceOf(instance, FindResource(instance, MAKEINTRESOURCE(chosen.iconId), RT_ICON));
}

// Instance 0 takes only integer names. For a module the path runs from group to image to decoder,
// and a failure at any step gives false.
bool MakeIcon(HINSTANCE instance, LPCSTR name, IconImage& icon) {
    if (instance == 0)
        return IS_INTRESOURCE(name) && DrawSystemIcon(reinterpret_cast<uintptr_t>(name), icon);
    const ModuleResource* group = ResourceOf(instance, FindResource(instance, name, RT_GROUP_ICON));
    if (!group) return false;
    const ModuleResource* image = IconOfGroup(instance, group);
    return image && DecodeIconImage(image->bytes, image->size, icon);
}

}  // namespace

// Forgets the handles only; the icon objects are not destroyed here.
void ClearIconCache() { loadedIcons.clear(); }

const IconImage* IconFromHandle(HICON icon) {
    auto* object = FindKernelObjectAs<IconObject>(icon, KernelObjectKind::Icon);
    return object ? &object->image : nullptr;
}

}  // namespace platform

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!name) return 0;
    auto key = std::make_pair(instance, platform::CacheKey(name));
    auto it = platform::loadedIcons.find(key);
    if (it != platform::loadedIcons.end()) {
        // The kernel's handles may have been reset under the cache.
        if (platform::IconFromHandle(it->second)) return it->second;
        // The stale entry has to go, because emplace below does not replace an existing key and
        // would keep the dead handle.
        platform::loadedIcons.erase(it);
    }
    auto object = std::make_unique<platform::IconObject>();
    // The object reaches the kernel only once it holds a picture. A failed load frees it here and
    // caches nothing, so the next call tries again.
    if (!platform::MakeIcon(instance, name, object->image)) return 0;
    HICON icon = platform::AddKernelObject(std::move(object));
    if (icon) platform::loadedIcons.emplace(key, icon);
    return icon;
}

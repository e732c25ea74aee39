/*
 * Tells which resource a raw pointer falls in, from one sorted list of address ranges covering the
 * indexed images. Indexing an image adds its ranges and restores the order that the binary search
 * in RangeAt relies on. Entries point at the image's own resource records, which must therefore
 * stay alive until the index is cleared.
 */
#include "platform/kernel/resource_index.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/kernel/module_internal.h"
#include "platform/kernel/modules.h"

namespace platform {

namespace {

struct Range {
    uintptr_t start;
    uintptr_t end;  // one past the last byte
    const ModuleResource* resource;
};

std::vector<Range> ranges;

const Range* RangeAt(const void* address) {
    auto where = reinterpret_cast<uintptr_t>(address);
    // The last range starting at or before the address is the only candidate,
    // since ranges of distinct resources do not overlap.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), where,
                               [](uintptr_t a, const Range& r) { return a < r.start; });
    if (it == ranges.begin()) return nullptr;
    --it;
    // The candidate may end before the address: with ranges 100 to 150 and 200 to 260, address 170
    // picks the first and is rejected here. The pointer returned holds only until ranges next
    // changes.
    return where < it->end ? &*it : nullptr;
}

}  // namespace

void IndexModuleResources(const ModuleImage& image) {
    for (size_t i = 0; i < image.resourceCount; ++i) {
        const ModuleResource& resource = image.resources[i];
        if (!resource.bytes || resource.size == 0) continue;
        auto start = reinterpret_cast<uintptr_t>(resource.bytes);
        ranges.push_back({start, start + resource.size, &resource});
    }
    // Sorting comes before the removal of duplicates because std::unique drops only neighbouring
    // equals.
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) {
        return std::less<uintptr_t>()(a.start, b.start);
    });
    // The same image loaded twice adds the same ranges again.
    ranges.erase(std::unique(ranges.begin(), ranges.end(),
                             [](const Range& a, const Range& b) {
                                 return a.start == b.start && a.end == b.end;
                             }),
                 ranges.end());
}

void ClearResourceIndex() { ranges.clear(); }

std::string ResourceNameAt(const void* address) {
    const Range* range = RangeAt(address);
    return range ? ResourceNameText(range->resource->name) : std::string();
}

bool ResourceExtentAt(const void* address, const uint8_t** start, size_t* size) {
    const Range* range = RangeAt(address);
    if (!range) return false;
    // Either output may be null when the caller does not need it; on failure both are left as they
    // were.
    if (start) *start = range->resource->bytes;
    if (size) *size = range->resource->size;
    return true;
}

}  // namespace platform

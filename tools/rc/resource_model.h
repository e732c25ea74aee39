// What a resource script compiles to: typed, named byte blocks, and the
// dialog templates before they are laid out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// A resource type or name: a number, or an upper-case name.
struct ResourceId {
    bool numeric = false;
    uint16_t number = 0;
    std::string name;

    static ResourceId Number(uint16_t number) { return ResourceId{true, number, {}}; }
    static ResourceId Name(const std::string& name);
};

// Standard resource types.
enum : uint16_t {
    TypeBitmap = 2,
    TypeIcon = 3,
    TypeDialog = 5,
    TypeString = 6,
    TypeGroupIcon = 14
};

struct Resource {
    ResourceId type;
    ResourceId name;
    std::vector<uint8_t> bytes;
    std::string memoryOptions;  // as written, e.g. "MOVEABLE PURE"; only documented in the output
    std::string origin;         // what it was made from, for the reader of the output
};

struct DialogItem {
    uint16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    uint32_t style = 0;
    uint8_t classByte = 0;  // 0x80.. for the predefined classes, else 0 and `className`
    std::string className;
    std::string text;  // cp1252
};

struct DialogTemplate {
    uint32_t style = 0;
    uint16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string menu;       // cp1252; empty for none
    std::string className;  // empty for the dialog class
    std::string caption;    // cp1252
    bool hasFont = false;
    uint16_t pointSize = 0;
    std::string face;
    std::vector<DialogItem> items;
};

}  // namespace rc

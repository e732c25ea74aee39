#include "tools/rc/module_source.h"

#include <cstdio>

namespace rc {

namespace {

// A C++ string literal of cp1252 text; bytes outside printable ASCII as octal escapes.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

std::string IdExpression(const ResourceId& id) {
    if (id.numeric) return "MAKEINTRESOURCE(" + std::to_string(id.number) + ")";
    return Literal(id.name);
}

std::string TypeComment(const ResourceId& type) {
    if (!type.numeric) return type.name;
    switch (type.number) {
    case TypeBitmap:
        return "RT_BITMAP";
    case TypeIcon:
        return "RT_ICON";
    case TypeDialog:
        return "RT_DIALOG";
    case TypeString:
        return "RT_STRING";
    case TypeGroupIcon:
        return "RT_GROUP_ICON";
    default:
        return "type " + std::to_string(type.number);
    }
}

std::string Comment(const std::string& text) {
    std::string out;
    for (const char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

void ByteArray(std::string& out, const std::string& name, const std::vector<uint8_t>& bytes) {
    // Aligned, so that the platform may read the headers in place.
    out += "alignas(8) const uint8_t " + name + "[] = {";
    if (bytes.empty()) out += "0";  // an array cannot be empty; the size says 0
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 24 == 0) out += "\n    ";
        out += std::to_string(bytes[i]);
        out += ',';
    }
    out += "\n};\n";
}

}  // namespace

std::string ModuleSource(const ModuleDefinition& module, const std::vector<Resource>& resources,
                         const std::string& exportsHeader) {
    std::string out;
    out +=
        "// Made by quorin-rc from the module definition and the resource script; do not edit.\n";
    out += "#include <cstddef>\n#include <cstdint>\n\n";
    out += "#include \"platform/module.h\"\n";
    out += "#include \"platform/startup.h\"\n";
    out += "#include \"" + exportsHeader + "\"\n\n";
    out += "// Module " + Comment(module.name) + ": " + Comment(module.exeType) + ", heap " +
           std::to_string(module.heapSize) + " bytes, stack " + std::to_string(module.stackSize) +
           " bytes.\n\n";
    out += "namespace {\n\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const Resource& resource = resources[i];
        out += "// " + TypeComment(resource.type) + " " +
               (resource.name.numeric ? std::to_string(resource.name.number) : resource.name.name) +
               ", " + std::to_string(resource.bytes.size()) + " bytes from " +
               Comment(resource.origin);
        if (!resource.memoryOptions.empty()) out += " (" + resource.memoryOptions + ")";
        out += "\n";
        ByteArray(out, "resource" + std::to_string(i), resource.bytes);
        out += "\n";
    }
    out += "const platform::ModuleResource resources[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const Resource& resource = resources[i];
        out += "    {" + IdExpression(resource.type) + ", " + IdExpression(resource.name) +
               ", resource" + std::to_string(i) + ", " + std::to_string(resource.bytes.size()) +
               "},\n";
    }
    if (resources.empty()) out += "    {nullptr, nullptr, nullptr, 0},\n";
    out += "};\n\n";
    out += "const platform::ModuleExport exports[] = {\n";
    for (const ModuleExportEntry& entry : module.exports) {
        out += "    {" + Literal(entry.name) + ", reinterpret_cast<FARPROC>(&" + entry.name + ")},";
        if (entry.ordinal) out += "  // @" + std::to_string(entry.ordinal);
        out += "\n";
    }
    if (module.exports.empty()) out += "    {nullptr, nullptr},\n";
    out += "};\n\n";
    out += "}  // namespace\n\n";
    out += "const platform::ModuleImage platform::ProgramModule = {\n";
    out += "    " + Literal(module.name) + ",\n";
    out += "    " + Literal(module.description) + ",\n";
    out += "    resources,\n    " + std::to_string(resources.size()) + ",\n";
    out += "    exports,\n    " + std::to_string(module.exports.size()) + ",\n";
    out += "};\n";
    return out;
}

}  // namespace rc

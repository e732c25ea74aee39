// Writing entries of a profile file.
#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/module_internal.h"
#include "platform/profile/profile_document.h"
#include "platform/profile/profile_file_io.h"

namespace {

bool HasLineBreak(LPCSTR text) { return text && std::strpbrk(text, "\r\n"); }

// Names and values that would change the file's structure when written
// (a line break, a bracket closing the section, an '=' inside a key) are refused.
bool CanBeWritten(LPCSTR section, LPCSTR key, LPCSTR value) {
    if (!section || platform::TrimBlanks(section).empty() || HasLineBreak(section) ||
        std::strchr(section, ']'))
        return false;
    if (key &&
        (platform::TrimBlanks(key).empty() || HasLineBreak(key) || std::strchr(key, '=') ||
         platform::TrimBlanks(key).front() == '[' || platform::TrimBlanks(key).front() == ';'))
        return false;
    return !HasLineBreak(value);
}

}  // namespace

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!CanBeWritten(section, key, value)) return FALSE;
    std::string path = platform::ResolveProfilePath(file);
    bool done = platform::EditProfileFile(path, [&](std::string& bytes) {
        platform::ProfileDocument document(bytes);
        if (!key)
            document.removeSection(section);
        else if (!value)
            document.removeKey(section, key);
        else
            document.set(section, key, value);
        bytes = document.bytes();
        return true;
    });
    return done ? TRUE : FALSE;
}

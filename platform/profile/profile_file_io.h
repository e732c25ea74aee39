// Reading and replacing a profile file safely: writers hold a lock on a file
// beside it for the whole read-modify-write, and the new content lands by
// renaming a synced temporary file over the old one.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The file's bytes; an empty text when it does not exist or cannot be used
// (unreadable, not a regular file after following links, over 1 MiB).
std::string ReadProfileBytes(const std::string& path);

// Under the writers' lock: reads the file, lets `edit` change its bytes and
// replaces the file with the result. False when the file was not replaced
// (a file that exists but cannot be used is never replaced); the old file is
// then untouched.
bool EditProfileFile(const std::string& path, const std::function<bool(std::string&)>& edit);

}  // namespace platform

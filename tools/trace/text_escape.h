// Program text (cp1252) as one quoted line of UTF-8 for the trace.
#pragma once

#include <string>

// "..." with \" \\ \n \r \t escaped.
std::string QuotedLine(const std::string& cp1252);

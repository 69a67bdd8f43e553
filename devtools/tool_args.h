// Command-line arguments of the developer tools as UTF-16 paths.
#pragma once

#include <string>
#include <vector>

// The process's arguments after the program name: the platform's wide command
// line on Windows, UTF-8 argv elsewhere.
std::vector<std::u16string> ToolArguments(int argc, char** argv);
// UTF-8 to UTF-16 (invalid bytes become U+FFFD) and back.
std::u16string ToolUtf16(const std::string& s);
std::string ToolUtf8(const std::u16string& s);

#pragma once
// Telling running programs apart by their image: the client looks for its own
// player, the uninstaller for programs of the folder it removes.
#include <windows.h>

#include <string>

namespace zuvo {

// The image path of a process, whatever its length; "" when it cannot be read.
std::wstring ProcessImagePath(HANDLE process);
// Two paths name the same file as the file system compares names (no case).
bool SamePathIgnoringCase(const std::wstring& a, const std::wstring& b);

}  // namespace zuvo

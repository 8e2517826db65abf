#pragma once
// Files Setup writes to TEMP (the embedded libraries, the setup-time files):
// registered before they are created, deleted at exit.
#include <cstdint>
#include <span>
#include <string>

namespace zuvo::setup {

// The system TEMP folder, ending in "\".
std::u16string GetTempDirectory();
// A fresh GUID as 8-4-4-4-12 upper-case hex digits, no braces.
std::u16string NewGuidText();

// Adds a path to the process-wide TempFileList.
void AddTempFile(const std::u16string& path);
// Deletes every listed file, then every listed folder (a path ending in
// "\"), errors ignored; the list is emptied.
void DeleteTempFiles();

// Writes bytes to GetTempDirectory() + NewGuidText() + ".dll" (listed first);
// returns the path. Throws PayloadError when the file cannot be written.
std::u16string WriteTempLibrary(std::span<const std::uint8_t> image);

// Creates GetTempDirectory() + NewGuidText() with its parents and lists it
// for deletion at exit; returns it with a trailing "\".
std::u16string CreateSetupTempFolder();

}  // namespace zuvo::setup

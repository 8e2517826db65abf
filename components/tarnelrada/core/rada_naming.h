#pragma once
// Where a download goes and how it is asked for: the file name taken from the
// source address (made safe by the shared rule of zuvo/safe_file_name.h),
// the target and temporary paths, the request's escaping and
// redirect resolution. Portable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnelrada {

// The last "/"-segment of the address's path with any query ("?...") and
// fragment ("#...") cut off, so that it is a plain file name inside the target
// folder: "\" and the characters Windows forbids in names (< > : " | * and
// controls) become "_", trailing dots and blanks are dropped (as Windows
// would). No percent-decoding: the caller renames the file by the same raw
// segment. nullopt for an address without a path segment, "." or "..", a
// device name (CON, NUL, COM1, ...) or a name over 200 characters.
[[nodiscard]] std::optional<std::u16string> FileNameFromSourceUrl(std::u16string_view url);

// folder + name, with one "\" between them.
std::u16string JoinTargetPath(std::u16string_view folder, std::u16string_view name);

// A temporary name in the same folder, unique per transfer token.
std::u16string TemporaryFileName(std::uint32_t token);

// A name TemporaryFileName could have made ("~rada" + 8 hex digits + ".tmp",
// letters in either case): a leftover of this control, never a user's file.
bool IsTemporaryFileName(std::u16string_view name);

// The address as sent: blanks, controls, non-ASCII (as UTF-8) and the
// characters not allowed raw in a URL become %XX; an existing "%XX" is kept;
// the fragment is dropped.
std::u16string EscapeUrlForRequest(std::u16string_view url);

// The address a redirect's Location leads to, given the address that was
// asked for: absolute, scheme-relative ("//host/..."), host-relative ("/...")
// or relative to the current folder.
std::u16string ResolveRedirect(std::u16string_view base, std::u16string_view location);

}  // namespace tarnelrada

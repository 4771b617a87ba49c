#pragma once
// Whole-file reads and writes that never leave a half-written file behind.
//
// A write goes to a temporary file beside the target, is flushed to the disk, and then renamed
// over the target, so a crash or a full disk leaves either the old file or the new one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Replaces `path` with `bytes`. The file is readable and writable by the user only.
// Throws std::system_error (with the path in the message) when any step fails; the target is
// then unchanged and the temporary file removed.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that a write of `path` killed halfway or stopped by a full disk
// left beside it. Only for a file that no other process writes at the same time.
void RemoveLeftoverTemporaries(const std::filesystem::path& path);

// The whole content of `path`, or nothing when the file does not exist.
// Throws std::system_error for any other failure (a folder, no permission, an I/O error).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace platform

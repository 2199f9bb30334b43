#pragma once
// Renaming that never replaces an existing target, on any file system.

#include <string>

namespace platform {

// Renames `from` to `to` unless `to` exists. Returns 0, or the errno:
// EEXIST when `to` exists (nothing changed), EXDEV when the two lie on
// different file systems (nothing changed). Tries an atomic no-replace
// rename, then a hard link and an unlink, then an exclusively created
// placeholder that the rename replaces, as far as the file system allows.
int rename_no_replace(const std::string& from, const std::string& to);

// The three ways one by one, so each can be exercised where the file
// system supports it. Each returns 0 or the errno and changes nothing on
// failure; ENOTSUP means "this file system cannot do it this way".
int rename_atomic_no_replace(const std::string& from, const std::string& to);
int rename_by_link(const std::string& from, const std::string& to);
int rename_by_placeholder(const std::string& from, const std::string& to);

}  // namespace platform

// What a path that the installer reads from disk (a record, a journal) may name. The folder may
// be one that other users can write to, so these paths are input from a stranger: each is checked
// where it is used, on its text alone, before anything is done with it.
#pragma once

#include <string>
#include <string_view>

namespace brontel {

// True when `name` is a path relative to a folder whose every component is a plain name: not
// empty, not "." or "..", and one Windows can hold as it is (no ":" stream, no trailing blank or
// dot, no device name, no control or reserved character; base/windows_names.h). Components are
// separated by "\" only.
bool IsPlainRelativeName(std::string_view name);

// True when `path` is `folder_slash` (a full path ending in "\", compared without regard to
// letter case) followed by a plain relative name.
bool IsPlainPathInside(std::string_view folder_slash, std::string_view path);

// True when `path` (a full path without a trailing "\", as a record or journal names the folders
// an installation made) is `folder` itself or a folder above it, letter case aside: never a
// drive root, never beside or below it.
bool IsFolderOrAbove(std::string_view folder, std::string_view path);

}  // namespace brontel

// Files the library keeps (the property files): opened so that another
// process may replace them while they are open, replaced in one step, and
// told apart by identity rather than by name.
#pragma once

#include <cstdio>
#include <string>

namespace plat {

// fopen's modes on a path of this machine; "x" (with "w") creates the file
// only when it does not exist yet. nullptr with errno set on failure.
std::FILE* openFile(const std::string& nativePath, const char* mode);
// Puts the file from in place of the file to (which may exist and be open).
bool replaceFile(const std::string& from, const std::string& to);
// Whether the open stream is the file that now stands at the path.
bool isSameFile(std::FILE* open, const std::string& nativePath);
// Whether anything stands at the path.
bool fileExists(const std::string& nativePath);
// Whether the file at the path may be replaced: it does not exist, or this
// process may write it.
bool mayReplaceFile(const std::string& nativePath);
// Creates a new empty file of a name of its own in the folder of the path,
// for replaceFile to put in its place later. On Linux it takes the mode of
// the file now at the path (a new file's when there is none); on Windows it
// has what its folder gives. Its name, or an empty text when none can be made.
std::string createFileBeside(const std::string& nativePath);
// Whether the path names a regular file: not a pipe, device or folder, whose
// open or read could wait for a writer for ever. False when it cannot be seen.
bool isRegularFile(const std::string& nativePath);

// Dotted IPv4 text -> four bytes in network order; false when not one.
bool parseIPv4(const char* text, unsigned char out[4]);

}  // namespace plat

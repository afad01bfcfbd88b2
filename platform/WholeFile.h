// Reading a file into memory in one go: the loaders decode from memory, and
// one read of the whole file is far quicker than going through a stream
// byte by byte.
#pragma once

#include <string>

// The bytes of the file at Path (a path of this file system). False, with
// Bytes empty, when it is no file that can be opened (a folder included) or
// a read fails.
bool ReadWholeFile(const std::string& path, std::string& bytes);

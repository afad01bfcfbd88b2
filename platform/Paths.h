// File names as the game spells them ("Data\font.tga", "data\01-...ogg")
// turned into paths of this file system.
//
// The game was written for a case-insensitive file system with backslash
// separators; the data folder is spelled both "Data\" and "data\". The
// resolver keeps that working on Linux without renaming anything on disk.
#pragma once

#include <string>
#include <string_view>

// The folder holding the running executable, ending in '/'.
std::string ExecutableDir();

// Makes the executable's folder the working folder, so that every relative
// path of the program means a file beside it. Returns false on failure.
bool ChangeToExecutableDir();

// A path written by the game: '\' separates components, and each component
// that does not exist under its exact name is matched without regard to case
// against the entries of its folder. Components that match nothing are kept
// as written, so the result also names files still to be created.
std::string ResolvePath(std::string_view gamePath);

// A file inside a resolved folder whose name comes from outside the program
// (a profile name, a file found in a folder). The name is always one
// component: a '\' in it is an ordinary character. Returns an empty string
// for names that cannot be a single component ("", ".", "..", or containing
// '/' or NUL), so such a name never reaches outside its folder.
std::string ChildPath(const std::string& resolvedDir, std::string_view name);

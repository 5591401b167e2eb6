// The calculation modules the program may run, by the names the menu
// commands, batch files and projects use, and where their shared objects
// and entry routines are found.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavrel::app {

inline constexpr std::size_t CalcModuleCount = 32;

// Fixed order: batch files and projects refer to modules by these names.
extern const std::array<const char*, CalcModuleCount> CalcModuleNames;

// True when `name` is one of CalcModuleNames, compared exactly.
bool IsCalcModule(std::string_view name);

// The shared object of a module: `programFolder` + the name in lower case +
// ".so". `programFolder` carries its trailing separator.
std::string ModuleLibraryPath(std::string_view programFolder, std::string_view module);

// True when an add-in path names a shared library (".so", any case) rather
// than a program to start.
bool IsAddInLibrary(std::string_view path);

// Entry routine of an add-in library: its file name upper-cased, with the
// first ".SO" removed.
std::string AddInEntryName(std::string_view path);

} // namespace tavrel::app

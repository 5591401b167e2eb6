// Loads a calculation library from the program folder and runs its entry,
// as the program does: the module name in lower case is the file, in upper
// case the entry.
#pragma once

#include "BuildPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace testsupport {

inline void runLibraryEntry(const std::string& module) {
    const std::string so = std::string(TAVREL_PROGRAM_DIR) + "/" + module + ".so";
    void* handle = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    std::string entry = module;
    std::transform(entry.begin(), entry.end(), entry.begin(),
                   [](unsigned char ch) { return std::toupper(ch); });
    auto run = reinterpret_cast<void (*)()>(dlsym(handle, entry.c_str()));
    ASSERT_NE(run, nullptr) << entry;
    run();
    dlclose(handle);
}

} // namespace testsupport

#include "main/core/ModuleLibrary.h"

#include <dlfcn.h>

namespace tavrel::app {

ModuleLibrary::Status ModuleLibrary::load(const std::string& path, const std::string& entry) {
    unload();
    error_.clear();
    // Only an absolute path: a bare name would make the loader search its
    // library path, and the work folder must never supply code.
    if (path.empty() || path.front() != '/') {
        error_ = "not an absolute path";
        return Status::NotLoaded;
    }
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = why ? why : "unknown error";
        return Status::NotLoaded;
    }
    ::dlerror();
    // The handle is tested above: a null handle would search the whole process.
    void* symbol = ::dlsym(handle_, entry.c_str());
    if (!symbol) {
        unload();
        return Status::EntryMissing;
    }
    entry_ = reinterpret_cast<Entry>(symbol);
    return Status::Ok;
}

void ModuleLibrary::call() const {
    if (entry_)
        entry_();
}

void ModuleLibrary::unload() {
    if (handle_)
        ::dlclose(handle_);
    handle_ = nullptr;
    entry_ = nullptr;
}

} // namespace tavrel::app

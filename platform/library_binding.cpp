// Binds the exports of the game's own shared libraries by name, at their first call.
#include "platform/library_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

// Being a local static, the string is built on first use, so a static initializer elsewhere can
// already call set_folder().
std::string& folder_override() {
    static std::string folder;
    return folder;
}

std::string program_folder() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string exe(path, std::size_t(n));
    const auto slash = exe.rfind('/');
    // "/opt/game/play" gives "/opt/game"; "/play" gives an empty string, and symbol() still forms
    // a valid "/lib..." path from it.
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

} // namespace

bound_library::bound_library(std::string file_name) : file_name_(std::move(file_name)) {}

bound_library::~bound_library() { unload(); }

// Addresses handed out by symbol() or bind() must not be called after this.
void bound_library::unload() {
    exports_.clear();
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}

void* bound_library::symbol(const char* name) {
    // A loaded library keeps its handle, so a later set_folder() takes effect only after unload().
    if (auto it = exports_.find(name); it != exports_.end())
        return it->second;
    if (!handle_) {
        const std::string path = folder() + "/" + file_name_;
        // RTLD_NOW makes unresolved functions fail here, as a library_error, not in mid-call.
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            throw library_error("cannot load " + file_name_ + ": " + dlerror());
    }
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address)
        throw library_error(std::string("export ") + name + " missing in " + file_name_);
    exports_.emplace(name, address);
    return address;
}

void bound_library::set_folder(const std::string& folder) { folder_override() = folder; }

std::string bound_library::folder() {
    return folder_override().empty() ? program_folder() : folder_override();
}

bound_library& velrout2_library() {
    static bound_library library("libvelrout2.so");
    return library;
}

bound_library& velsound1_library() {
    static bound_library library("libvelsound1.so");
    return library;
}

// Binds the exports of the game's own shared libraries by name, at their first call.
#pragma once

#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

// A library or one of its exports could not be bound; the caller turns this into its message.
class library_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class bound_library {
public:
    explicit bound_library(std::string file_name);
    ~bound_library();
    bound_library(const bound_library&) = delete;
    bound_library& operator=(const bound_library&) = delete;

    // The export's address; throws library_error when the library or the export is missing.
    void* symbol(const char* name);
    template <typename Fn> Fn* bind(const char* name) { return reinterpret_cast<Fn*>(symbol(name)); }

    // Drops the loaded library so the next call looks again (tests swap libraries this way).
    void unload();

    // Where the libraries are looked for: the program's own folder unless set.
    static void set_folder(const std::string& folder);
    static std::string folder();

private:
    std::string file_name_;
    void* handle_ = nullptr;
    std::unordered_map<std::string, void*> exports_;
};

bound_library& velrout2_library();
bound_library& velsound1_library();

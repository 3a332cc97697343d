/*
 * Opens libnetcdf at run time with dlopen and fills an NcLibrary table by looking up each needed
 * symbol with dlsym. The load runs once per process through a function-local static, so every
 * later caller gets the same table or the same error text. A table is handed out only when every
 * symbol was found.
 */
#include "datafiles/netcdf/nc_library.h"

#include <dlfcn.h>

namespace kalto {

namespace {

struct Loaded {
    NcLibrary calls{};
    bool complete = false;
    std::string error;
};

template <class Call>
bool bind(void* handle, const char* name, Call& call, std::string& error) {
    // dlsym returns an untyped pointer; the cast gives it the exact signature declared in
    // netcdf.h.
    call = reinterpret_cast<Call>(dlsym(handle, name));
    if (!call) error = std::string("libnetcdf has no ") + name;
    return call != nullptr;
}

Loaded load() {
    Loaded loaded;
    // The library stays open for the life of the process: its files may be open on any thread.
    void* handle = dlopen(KALTO_NETCDF_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.error = std::string("libnetcdf (" KALTO_NETCDF_SONAME ") could not be loaded: ") + (why ? why : "");
        return loaded;
    }
    NcLibrary& c = loaded.calls;
    std::string& e = loaded.error;
    // The && chain stops at the first missing symbol, so error names only that one and complete
    // stays false.
    loaded.complete = bind(handle, "nc_create", c.create, e) && bind(handle, "nc_close", c.close, e) &&
                      bind(handle, "nc_strerror", c.strerror, e) && bind(handle, "nc_def_dim", c.def_dim, e) &&
                      bind(handle, "nc_def_var", c.def_var, e) &&
                      bind(handle, "nc_def_var_chunking", c.def_var_chunking, e) &&
                      bind(handle, "nc_def_var_deflate", c.def_var_deflate, e) &&
                      bind(handle, "nc_def_var_fill", c.def_var_fill, e) &&
                      bind(handle, "nc_put_att_text", c.put_att_text, e) &&
                      bind(handle, "nc_put_att_float", c.put_att_float, e) &&
                      bind(handle, "nc_put_att_double", c.put_att_double, e) &&
                      bind(handle, "nc_put_att_schar", c.put_att_schar, e) && bind(handle, "nc_enddef", c.enddef, e) &&
                      bind(handle, "nc_put_vara_float", c.put_vara_float, e) &&
                      bind(handle, "nc_put_vara_double", c.put_vara_double, e) &&
                      bind(handle, "nc_put_vara_schar", c.put_vara_schar, e) &&
                      bind(handle, "nc_put_var_float", c.put_var_float, e) &&
                      bind(handle, "nc_put_vara_string", c.put_vara_string, e);
    return loaded;
}

} // namespace

const NcLibrary* ncLibrary(std::string& error) {
    // C++ runs this initialiser once, even when several threads make their first call together;
    // the others wait for it to finish.
    static const Loaded loaded = load();
    if (!loaded.complete) {
        // error is written only on failure; on success the caller's string is left as it was.
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

} // namespace kalto

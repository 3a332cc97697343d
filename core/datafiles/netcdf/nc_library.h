#pragma once
// libnetcdf, opened when a process writes its first netCDF file rather than when it
// starts: the library and the forty it pulls in (HDF5, curl, TLS), all bound at load
// time, cost every command of kalto-tool about 11 ms of start-up that only netCDF work
// needs.
#include <netcdf.h>

#include <string>

namespace kalto {

// The calls of libnetcdf the writer makes.
struct NcLibrary {
    decltype(&::nc_create) create;
    decltype(&::nc_close) close;
    decltype(&::nc_strerror) strerror;
    decltype(&::nc_def_dim) def_dim;
    decltype(&::nc_def_var) def_var;
    decltype(&::nc_def_var_chunking) def_var_chunking;
    decltype(&::nc_def_var_deflate) def_var_deflate;
    decltype(&::nc_def_var_fill) def_var_fill;
    decltype(&::nc_put_att_text) put_att_text;
    decltype(&::nc_put_att_float) put_att_float;
    decltype(&::nc_put_att_double) put_att_double;
    decltype(&::nc_put_att_schar) put_att_schar;
    decltype(&::nc_enddef) enddef;
    decltype(&::nc_put_vara_float) put_vara_float;
    decltype(&::nc_put_vara_double) put_vara_double;
    decltype(&::nc_put_vara_schar) put_vara_schar;
    decltype(&::nc_put_var_float) put_var_float;
    decltype(&::nc_put_vara_string) put_vara_string;
};

// The library, opened on the first call (once per process, from any thread); nullptr
// when it cannot be opened, and then `error` tells why.
const NcLibrary* ncLibrary(std::string& error);

} // namespace kalto

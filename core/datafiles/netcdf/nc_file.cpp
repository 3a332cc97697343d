/*
 * Writes a netCDF-4 file, reaching libnetcdf through the table of calls that ncLibrary returns.
 * Once status_ holds a failure, every later method except error and ok does nothing, and check
 * keeps only the first nonzero status. A writer can therefore define dimensions, variables and
 * attributes, call endDefinitions, put the data and then ask close once. A library that cannot be
 * loaded is recorded as kLibraryMissing together with the loader's message, not as a libnetcdf
 * status.
 */
#include "datafiles/netcdf/nc_file.h"

#include "datafiles/netcdf/nc_library.h"

namespace kalto {

namespace {
constexpr int kDeflateLevel = 4;
// A status of our own beside libnetcdf's (all of which are small negative numbers).
constexpr int kLibraryMissing = -10000;
} // namespace

NcFile::NcFile(const std::string& path) : nc_(ncLibrary(loadError_)) {
    if (!nc_) {
        status_ = kLibraryMissing;
        return;
    }
    // NC_CLOBBER replaces any file already at path; the new file starts in define mode.
    check(nc_->create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &id_));
}

NcFile::~NcFile() { close(); }

std::string NcFile::error() const { return status_ == kLibraryMissing ? loadError_ : nc_->strerror(status_); }

void NcFile::check(int status) {
    // Only the first failure is kept; later statuses, successes included, never overwrite it.
    if (status_ == 0) status_ = status;
}

int NcFile::defineDimension(const char* name, size_t length) {
    int dim = -1;
    // Returns -1 when this or an earlier call failed; calls that pass it on are skipped by their
    // own ok() test.
    if (ok()) check(nc_->def_dim(id_, name, length == 0 ? NC_UNLIMITED : length, &dim));
    return dim;
}

int NcFile::defineVariable(const char* name, int type, const std::vector<int>& dims,
                           const std::vector<size_t>& chunks) {
    int var = -1;
    if (!ok()) return var;
    check(nc_->def_var(id_, name, type, int(dims.size()), dims.data(), &var));
    // Chunking and compression are set only when the variable was defined; the 1, 1 passed to
    // def_var_deflate turn on shuffle and deflate.
    if (ok() && !chunks.empty()) {
        check(nc_->def_var_chunking(id_, var, NC_CHUNKED, chunks.data()));
        check(nc_->def_var_deflate(id_, var, 1, 1, kDeflateLevel));
    }
    return var;
}

void NcFile::textAttribute(int variable, const char* name, const std::string& value) {
    // A negative variable id addresses the file's global attributes.
    if (ok()) check(nc_->put_att_text(id_, variable < 0 ? NC_GLOBAL : variable, name, value.size(), value.data()));
}

void NcFile::floatAttribute(int variable, const char* name, float value) {
    if (ok()) check(nc_->put_att_float(id_, variable < 0 ? NC_GLOBAL : variable, name, NC_FLOAT, 1, &value));
}

void NcFile::doubleAttribute(int variable, const char* name, double value) {
    if (ok()) check(nc_->put_att_double(id_, variable < 0 ? NC_GLOBAL : variable, name, NC_DOUBLE, 1, &value));
}

void NcFile::byteAttribute(int variable, const char* name, const std::vector<signed char>& values) {
    if (ok())
        check(nc_->put_att_schar(id_, variable < 0 ? NC_GLOBAL : variable, name, NC_BYTE, values.size(),
                               values.data()));
}

void NcFile::floatFill(int variable, float fill) {
    // The 0 passed as no_fill keeps fill mode on, so unwritten elements read as `fill`.
    if (ok()) check(nc_->def_var_fill(id_, variable, 0, &fill));
}

void NcFile::byteFill(int variable, signed char fill) {
    if (ok()) check(nc_->def_var_fill(id_, variable, 0, &fill));
}

void NcFile::endDefinitions() {
    if (ok()) check(nc_->enddef(id_));
}

void NcFile::putFloats(int variable, const std::vector<size_t>& start, const std::vector<size_t>& count,
                       const float* v) {
    if (ok()) check(nc_->put_vara_float(id_, variable, start.data(), count.data(), v));
}

void NcFile::putDoubles(int variable, const std::vector<size_t>& start, const std::vector<size_t>& count,
                        const double* v) {
    if (ok()) check(nc_->put_vara_double(id_, variable, start.data(), count.data(), v));
}

void NcFile::putBytes(int variable, const std::vector<size_t>& start, const std::vector<size_t>& count,
                      const signed char* v) {
    if (ok()) check(nc_->put_vara_schar(id_, variable, start.data(), count.data(), v));
}

void NcFile::putScalar(int variable, float value) {
    if (ok()) check(nc_->put_var_float(id_, variable, &value));
}

void NcFile::putStrings(int variable, size_t count, const char** values) {
    // Strings are always written from index 0 of the variable's single dimension.
    const size_t start = 0;
    if (ok()) check(nc_->put_vara_string(id_, variable, &start, &count, values));
}

bool NcFile::close() {
    // id_ is reset so that the destructor's close, after an explicit close, makes no second call.
    if (id_ >= 0) {
        check(nc_->close(id_));
        id_ = -1;
    }
    return ok();
}

} // namespace kalto

/*
 * Wraps one netCDF file opened read-only for test assertions. The constructor keeps the open
 * status, each query looks up dimensions, variables and attributes by name, and the read helpers
 * size their buffers from the product of a variable's dimension lengths before fetching all values
 * at once. Callers check ok() first; the destructor closes the file only when opening succeeded.
 */
#pragma once
// Reading a written netCDF file back with libnetcdf, for the tests.
#include <netcdf.h>
#include <string>
#include <vector>

namespace kalto::test {

class NcReader {
public:
    explicit NcReader(const std::string& path) { status_ = nc_open(path.c_str(), NC_NOWRITE, &id_); }
    ~NcReader() {
        if (status_ == NC_NOERR) nc_close(id_);
    }
    bool ok() const { return status_ == NC_NOERR; }

    // An unknown dimension reads as length 0.
    size_t dimension(const char* name) const {
        int dim;
        size_t length = 0;
        if (nc_inq_dimid(id_, name, &dim) == NC_NOERR) nc_inq_dimlen(id_, dim, &length);
        return length;
    }
    bool hasDimension(const char* name) const {
        int dim;
        return nc_inq_dimid(id_, name, &dim) == NC_NOERR;
    }
    int variable(const char* name) const {
        // Holds -1 unless the lookup writes an id.
        int var = -1;
        nc_inq_varid(id_, name, &var);
        return var;
    }
    std::vector<std::string> dimensionsOf(const char* name) const {
        const int var = variable(name);
        int count = 0;
        nc_inq_varndims(id_, var, &count);
        // A negative count is clamped so the vector size cannot wrap.
        std::vector<int> dims(size_t(count > 0 ? count : 0));
        nc_inq_vardimid(id_, var, dims.data());
        std::vector<std::string> names;
        for (int d : dims) {
            // Zero-filled so the name is terminated.
            char text[NC_MAX_NAME + 1] = {};
            nc_inq_dimname(id_, d, text);
            names.push_back(text);
        }
        return names;
    }
    std::string text(const char* var, const char* attribute) const {
        // A null variable name reads a global attribute.
        const int v = var ? variable(var) : NC_GLOBAL;
        size_t length = 0;
        if (nc_inq_attlen(id_, v, attribute, &length) != NC_NOERR) return "<none>";
        // The attribute length is the text length, so no terminator is stored.
        std::string s(length, '\0');
        nc_get_att_text(id_, v, attribute, s.data());
        return s;
    }
    float floatAttribute(const char* var, const char* attribute) const {
        float value = 0;
        nc_get_att_float(id_, variable(var), attribute, &value);
        return value;
    }
    size_t valueCount(const char* name) const {
        // A variable without dimensions counts 1 value; tb(time 2, frequency 2, polarisation 2)
        // counts 8.
        size_t total = 1;
        for (const auto& d : dimensionsOf(name)) total *= dimension(d.c_str());
        return total;
    }
    std::vector<float> floats(const char* name) const {
        std::vector<float> v(valueCount(name));
        // A time dimension of length 0 gives an empty vector and skips the read.
        if (!v.empty()) nc_get_var_float(id_, variable(name), v.data());
        return v;
    }
    std::vector<double> doubles(const char* name) const {
        std::vector<double> v(valueCount(name));
        if (!v.empty()) nc_get_var_double(id_, variable(name), v.data());
        return v;
    }
    std::vector<signed char> bytes(const char* name) const {
        std::vector<signed char> v(valueCount(name));
        if (!v.empty()) nc_get_var_schar(id_, variable(name), v.data());
        return v;
    }
    std::vector<std::string> strings(const char* name) const {
        // The library allocates each string; they are copied into std::string and then released
        // with nc_free_string.
        std::vector<char*> v(valueCount(name));
        nc_get_var_string(id_, variable(name), v.data());
        std::vector<std::string> out(v.begin(), v.end());
        nc_free_string(v.size(), v.data());
        return out;
    }

private:
    int id_ = -1;
    int status_ = NC_NOERR;
};

} // namespace kalto::test

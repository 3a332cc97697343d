#pragma once
// A netCDF-4 file being written, over libnetcdf's C interface (opened on first use): closes itself, and
// remembers the first failure so that a writer can issue its calls in sequence and ask
// once at the end.
#include <cstddef>
#include <string>
#include <vector>

namespace kalto {

struct NcLibrary;

class NcFile {
public:
    // Creates (or replaces) `path` as a netCDF-4 file in define mode.
    explicit NcFile(const std::string& path);
    ~NcFile();
    NcFile(const NcFile&) = delete;
    NcFile& operator=(const NcFile&) = delete;

    bool ok() const { return status_ == 0; }
    std::string error() const; // libnetcdf's text of the first failure

    int defineDimension(const char* name, size_t length); // 0 length: unlimited
    // nc_type of libnetcdf (NC_FLOAT, ...). Chunked along `chunks` (one entry per
    // dimension) with shuffle and deflate level 4 when `chunks` is not empty.
    int defineVariable(const char* name, int type, const std::vector<int>& dims, const std::vector<size_t>& chunks);
    void textAttribute(int variable, const char* name, const std::string& value); // variable -1: global
    void floatAttribute(int variable, const char* name, float value);
    void doubleAttribute(int variable, const char* name, double value);
    void byteAttribute(int variable, const char* name, const std::vector<signed char>& values);
    void floatFill(int variable, float fill);
    void byteFill(int variable, signed char fill);
    void endDefinitions();

    void putFloats(int variable, const std::vector<size_t>& start, const std::vector<size_t>& count, const float* v);
    void putDoubles(int variable, const std::vector<size_t>& start, const std::vector<size_t>& count, const double* v);
    void putBytes(int variable, const std::vector<size_t>& start, const std::vector<size_t>& count,
                  const signed char* v);
    void putScalar(int variable, float value);
    void putStrings(int variable, size_t count, const char** values);

    // Closes the file; false when it or any call before failed.
    bool close();

private:
    void check(int status);

    const NcLibrary* nc_;
    std::string loadError_;
    int id_ = -1;
    int status_ = 0;
};

} // namespace kalto

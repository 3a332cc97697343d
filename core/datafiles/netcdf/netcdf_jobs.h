#pragma once
// NetCdfJobs: what the background pool's netCDF jobs call. It keeps the site and
// instrument facts of the current configuration, which the owner of the pool updates
// whenever the configuration changes, and writes "<file>.NC" beside each job's file.
#include <mutex>
#include <string>
#include "app/host_config.h"
#include "datafiles/netcdf/netcdf_product.h"
#include "fileio/files.h"

namespace kalto {

class Clock;

// The station, site and instrument of `config`, this program's version and the clock's now.
NetCdfSource netCdfSourceFrom(const HostConfig& config, bool circularPolarisation, const Clock& clock);

class NetCdfJobs {
public:
    NetCdfJobs(Files& files, const Clock& clock) : files_(files), clock_(clock) {}
    // Safe from any thread; the workers read the facts under the same lock.
    void setConfig(const HostConfig& config, bool circularPolarisation);
    NetCdfOutcome write(const std::string& file) const;

private:
    Files& files_;
    const Clock& clock_;
    mutable std::mutex mutex_;
    HostConfig config_;
    bool circular_ = false;
};

} // namespace kalto

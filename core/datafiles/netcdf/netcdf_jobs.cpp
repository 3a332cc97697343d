/*
 * Builds NetCdfSource facts from the stored configuration and writes each job's netCDF file.
 * setConfig and write share mutex_. write copies the facts under the lock and releases it before
 * the conversion, so a configuration change does not wait for a conversion to finish.
 */
#include "datafiles/netcdf/netcdf_jobs.h"

#include "common/clock.h"
#include "common/program_version.h"

namespace kalto {

NetCdfSource netCdfSourceFrom(const HostConfig& config, bool circularPolarisation, const Clock& clock) {
    NetCdfSource s;
    s.station = config.stationLocation;
    s.latitude = config.latitude;
    s.longitude = config.longitude;
    s.modelNumber = config.modelNumber;
    s.circularPolarisation = circularPolarisation;
    s.programVersion = std::string(kProgramVersionText);
    s.createdAt = clock.nowTimestamp();
    return s;
}

void NetCdfJobs::setConfig(const HostConfig& config, bool circularPolarisation) {
    std::lock_guard lock(mutex_);
    config_ = config;
    circular_ = circularPolarisation;
}

NetCdfOutcome NetCdfJobs::write(const std::string& file) const {
    NetCdfSource source;
    {
        std::lock_guard lock(mutex_);
        // createdAt comes from the clock at the moment the job writes.
        source = netCdfSourceFrom(config_, circular_, clock_);
    }
    return writeNetCdfProduct(files_, file, netCdfPathFor(file), source);
}

} // namespace kalto

/*
 * Derives fields 1 to 3 from the working directory, adding a missing trailing "/"; an empty one
 * leaves relative paths such as "DATA/".
 */
#include "app/host_config.h"

namespace kalto {

HostConfig HostConfig::defaultsFor(const std::string& workingDirectory) {
    std::string working = workingDirectory;
    if (!working.empty() && working.back() != '/') working += '/';
    HostConfig config;
    config.dataDirectory = working + "DATA/";
    config.quicklookDirectory = working + "DATA/" + "QUICKLOOKS" + "/";
    config.mdfDirectory = working + "MDF_MBF" + "/";
    return config;
}

} // namespace kalto

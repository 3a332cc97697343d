/*
 * Builds the program's directory paths below a working directory and creates them. An empty
 * working directory becomes "./", so every path stays relative to the current directory. create
 * uses only the stored paths and does not create the working directory itself; if it is absent,
 * every mkdir fails without a report.
 */
#include "app/work_dirs.h"
#include <sys/stat.h>

namespace kalto {

WorkDirs WorkDirs::below(std::string working) {
    std::string workingDirectory = working.empty() ? std::string("./") : std::move(working);
    if (workingDirectory.back() != '/') workingDirectory += '/';
    WorkDirs dirs;
    dirs.working = workingDirectory;
    dirs.data = workingDirectory + "DATA/";
    dirs.log = workingDirectory + "LOG/";
    dirs.config = workingDirectory + "CONFIG/";
    dirs.temp = workingDirectory + "TEMP/";
    dirs.quicklooks = workingDirectory + "DATA/QUICKLOOKS/";
    dirs.mdfMbf = workingDirectory + "MDF_MBF/";
    dirs.retrievals = workingDirectory + "RETRIEVALS/";
    dirs.radiometerPc = workingDirectory + "RADIOMETER PC/";
    return dirs;
}

void WorkDirs::create() const {
    // DATA must exist before DATA/QUICKLOOKS; a directory that is already there is fine.
    for (const std::string* dir : {&data, &log, &config, &temp, &quicklooks, &mdfMbf, &retrievals, &radiometerPc})
        ::mkdir(dir->c_str(), 0777);
}

} // namespace kalto

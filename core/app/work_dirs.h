#pragma once
#include <string>

namespace kalto {

// The program's directory tree below its working directory; every path ends with "/".
struct WorkDirs {
    std::string working;
    std::string data;        // DATA/
    std::string log;         // LOG/
    std::string config;      // CONFIG/
    std::string temp;        // TEMP/
    std::string quicklooks;  // DATA/QUICKLOOKS/
    std::string mdfMbf;      // MDF_MBF/
    std::string retrievals;  // RETRIEVALS/
    std::string radiometerPc; // RADIOMETER PC/

    // Paths for a working directory (with or without its trailing "/").
    static WorkDirs below(std::string workingDirectory);
    // Creates the directories in the program's order; failures are not reported.
    void create() const;
};

} // namespace kalto

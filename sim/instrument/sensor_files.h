#pragma once
// The sensor calibration files (SCL) the radiometer PC keeps in its CONFIG directory: one
// per receiver temperature sensor and one for the environment and pressure sensors.
#include <string>
#include <vector>

namespace kalto::sim {

class RemoteFiles;
struct SensorCalibration;

// Remote names of the files for n receivers: "C:\KALTO_R\CONFIG\REC1.SCL" ... "ENV.SCL".
std::vector<std::string> sensorFileNames(int receivers);
// Writes the files that are missing, with the coefficients the radiometer holds.
void writeSensorFiles(RemoteFiles& files, int receivers, const SensorCalibration& sensors);

} // namespace kalto::sim

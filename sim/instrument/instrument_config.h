#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kalto::sim {

enum class RainSetting { Auto, Never, Always };
enum class GpsSetting { Absent, NoFix, Fix };

// What the simulated instrument is: fixed for a run, chosen on the command line.
struct InstrumentConfig {
    int model = 0;
    std::vector<float> frequencies{1.4f, 6.9f, 10.65f, 18.7f, 23.8f, 36.5f};
    bool circular = false;
    GpsSetting gps = GpsSetting::Fix;
    bool positionerPresent = true;
    bool mainControllerResponding = true;
    float softwareVersion = 8.02f;
    std::string name = "KALTO-SIM";
    double latitude = 47.05;  // degrees north
    double longitude = 8.31;  // degrees east
    double receiverSetPoint = 303.15;
    double diskMegabytes = 20000;
    RainSetting rain = RainSetting::Auto;
    uint32_t uncalibratedReceivers = 0; // bit r-1 for receiver r
    double azimuthMisalignment = 0.6;   // degrees the sun scan finds the azimuth scale off
    bool coldStart = false;             // receivers warm up from ambient after the start
    uint64_t seed = 1;

    int receivers() const { return static_cast<int>(frequencies.size()); }
    int channels() const { return 2 * receivers(); }
};

constexpr int kMaxReceivers = 8;

} // namespace kalto::sim

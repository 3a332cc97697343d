#pragma once
#include <cmath>
#include <cstdint>

namespace kalto::sim {

// Reproducible randomness: every value is a function of a seed and of where or when it
// is asked for, so a run with the same seed and the same requests gives the same data.
inline uint64_t mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Uniform in [0, 1) for the lattice point (seed, channel, index).
inline double hashUniform(uint64_t seed, uint64_t channel, int64_t index) {
    const uint64_t h = mix64(seed ^ mix64(channel * 0x100000001B3ull ^ static_cast<uint64_t>(index)));
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

// Smooth noise in [-1, 1] varying on the time scale `period` (cosine-interpolated lattice).
inline double smoothNoise(uint64_t seed, uint64_t channel, double t, double period) {
    const double x = t / period;
    const double cell = std::floor(x);
    const double f = x - cell;
    const double a = hashUniform(seed, channel, static_cast<int64_t>(cell)) * 2 - 1;
    const double b = hashUniform(seed, channel, static_cast<int64_t>(cell) + 1) * 2 - 1;
    const double w = (1 - std::cos(f * 3.14159265358979323846)) / 2;
    return a + (b - a) * w;
}

// Sequential generator for measurement noise (xorshift64*), Gaussian by Box-Muller.
class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed) : state_(mix64(seed) | 1) {}
    double uniform() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
    }
    double gaussian() {
        const double u1 = uniform() + 1e-12;
        const double u2 = uniform();
        return std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846 * u2);
    }
private:
    uint64_t state_;
};

} // namespace kalto::sim

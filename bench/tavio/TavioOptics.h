#pragma once

#include <QtGlobal>

#include <random>
#include <vector>

// What the simulated Tavio sees: colour conversions, the light of a screen
// showing a colour, plausible spectra, and the seeded noise that makes every
// reading a little different yet every run repeatable.
namespace Kalvex {
namespace Bench {

struct Xyz
{
    double x = 0;
    double y = 0;
    double z = 0;
};

struct Lab
{
    double l = 0;
    double a = 0;
    double b = 0;
};

namespace TavioOptics {

// Reference whites, Y = 100.
constexpr Xyz D50White{96.422, 100.0, 82.521};
constexpr Xyz D65White{95.047, 100.0, 108.883};

// The instrument's spectral range: 380 nm to 730 nm in 10 nm steps.
constexpr int SpectrumSize = 36;
constexpr int FirstWavelength = 380;
constexpr int WavelengthStep = 10;

Lab ToLab(const Xyz& xyz, const Xyz& white);
Xyz FromLab(const Lab& lab, const Xyz& white);

// Reflectance factors (0..1) of a surface whose D50 colour is xyz (Y = 100
// for the perfect white).
std::vector<float> ReflectanceSpectrum(const Xyz& xyz);
// Spectral radiance (W/(sr·m²·nm), roughly) of light with this colour.
std::vector<float> EmissionSpectrum(const Xyz& xyz);

} // namespace TavioOptics

// Normally distributed noise from a seed. The generator and the transform
// are fully specified, so one seed gives the same numbers everywhere.
class SeededNoise
{
public:
    explicit SeededNoise(quint64 seed = 0) { Reseed(seed); }
    void Reseed(quint64 seed) { engine.seed(seed); }
    // Uniform in [0, 1).
    double Uniform();
    // Mean 0, standard deviation sd.
    double Gaussian(double sd);

private:
    std::mt19937_64 engine;
};

} // namespace Bench
} // namespace Kalvex

/*
 * Converts between CIE XYZ and L*a*b* against a given white, and builds 36-point spectra for a
 * colour. The reflectance curve comes from the colour's D50 lightness and b*, and the emission
 * curve from three Gaussian bands weighted by its linear RGB. SeededNoise takes uniform numbers
 * from the top 53 bits of a 64-bit Mersenne Twister and turns them into normal deviates.
 */
#include "TavioOptics.h"

#include <algorithm>
#include <cmath>

namespace Kalvex {
namespace Bench {
namespace TavioOptics {

namespace {

constexpr double Epsilon = 216.0 / 24389.0;
constexpr double Kappa = 24389.0 / 27.0;

// The CIE Lab companding function: a cube root above Epsilon and a straight line below it that
// meets the root there. For the white itself t = 1 gives 1, so ToLab's L is 116 - 16 = 100 and a
// and b are 0.
double LabF(double t)
{
    return t > Epsilon ? std::cbrt(t) : (Kappa * t + 16.0) / 116.0;
}

// Undoes LabF; comparing the cube with Epsilon picks the same branch that LabF took.
double LabInverse(double f)
{
    const double cube = f * f * f;
    return cube > Epsilon ? cube : (116.0 * f - 16.0) / Kappa;
}

double Gauss(double wavelength, double centre, double width)
{
    const double d = (wavelength - centre) / width;
    return std::exp(-0.5 * d * d);
}

} // namespace

Lab ToLab(const Xyz& xyz, const Xyz& white)
{
    const double fx = LabF(xyz.x / white.x);
    const double fy = LabF(xyz.y / white.y);
    const double fz = LabF(xyz.z / white.z);
    return Lab{116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Xyz FromLab(const Lab& lab, const Xyz& white)
{
    // fy comes from L alone, and a and b shift it to fx and fz, reversing the differences that
    // ToLab formed.
    const double fy = (lab.l + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    return Xyz{white.x * LabInverse(fx), white.y * LabInverse(fy), white.z * LabInverse(fz)};
}

std::vector<float> ReflectanceSpectrum(const Xyz& xyz)
{
    // A flat reflector of the right lightness, tilted towards red or blue
    // by the colour's yellowness.
    const Lab lab = ToLab(xyz, D50White);
    std::vector<float> spectrum(SpectrumSize);
    for (int i = 0; i < SpectrumSize; ++i) {
        const double wavelength = FirstWavelength + i * WavelengthStep;
        // The tilt is 1 at 555 nm and moves by 0.004 times b at the ends. With b = 50 it is 0.8 at
        // 380 nm and 1.2 at 730 nm, so Y = 50 gives 0.4 and 0.6.
        const double tilt = 1.0 + 0.004 * lab.b * (wavelength - 555.0) / 175.0;
        spectrum[size_t(i)] = float(std::clamp(xyz.y / 100.0 * tilt, 0.0, 1.2));
    }
    return spectrum;
}

std::vector<float> EmissionSpectrum(const Xyz& xyz)
{
    // Three phosphor-like bands weighted by the light's linear RGB.
    const double r = std::max(0.0, 3.2406 * xyz.x - 1.5372 * xyz.y - 0.4986 * xyz.z);
    const double g = std::max(0.0, -0.9689 * xyz.x + 1.8758 * xyz.y + 0.0415 * xyz.z);
    const double b = std::max(0.0, 0.0557 * xyz.x - 0.204 * xyz.y + 1.057 * xyz.z);
    std::vector<float> spectrum(SpectrumSize);
    for (int i = 0; i < SpectrumSize; ++i) {
        const double wavelength = FirstWavelength + i * WavelengthStep;
        spectrum[size_t(i)] = float(0.0015 * (r * Gauss(wavelength, 611, 18) + g * Gauss(wavelength, 545, 30)
                                              + b * Gauss(wavelength, 452, 14)));
    }
    return spectrum;
}

} // namespace TavioOptics

double SeededNoise::Uniform()
{
    // Shifting 64 bits down to 53 and scaling by 2^-53 fills a double's mantissa exactly and never
    // reaches 1.
    return double(engine() >> 11) * 0x1.0p-53;
}

double SeededNoise::Gaussian(double sd)
{
    // Box-Muller; 1 - u keeps the logarithm finite.
    const double u1 = 1.0 - Uniform();
    const double u2 = Uniform();
    return sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

} // namespace Bench
} // namespace Kalvex

#pragma once

#include <QColor>

#include <vector>

// What an ideal instrument measures on a screen showing a colour: linear RGB
// (the colour's components as fractions) turned into X, Y, Z (sRGB
// primaries, D65 white) and scaled to the screen's white luminance.
inline std::vector<float> ScreenXYZ(double r, double g, double b, double luminance = 120.0)
{
    return {float(luminance * (0.4124 * r + 0.3576 * g + 0.1805 * b)),
            float(luminance * (0.2126 * r + 0.7152 * g + 0.0722 * b)),
            float(luminance * (0.0193 * r + 0.1192 * g + 0.9505 * b))};
}

inline std::vector<float> ScreenXYZ(const QColor& color, double luminance = 120.0)
{
    return ScreenXYZ(color.redF(), color.greenF(), color.blueF(), luminance);
}

/*
 * Drives a colorimeter through a toolkit singleton. Open tries two access codes and keeps which
 * one worked and the firmware text. Calibrate selects the screen type, then calibrates dark
 * current or, for a CRT, the refresh rate. MeasureXYZ takes one Yxy reading and converts it. The
 * statuses of these calls pass through Noted, which latches sessionLost, so SessionLost answers
 * from earlier statuses or by probing the device path.
 */
#include "Lumeno2.h"

#include "CheckerException.h"
#include "LumenoToolkit.h"

#include <algorithm>
#include <cmath>

using Ombrix::DeviceDriver::Lumeno::BoundedText;
using Ombrix::DeviceDriver::Lumeno::LumenoToolkit;

namespace {
constexpr int kVendorId = 0x0971;
constexpr int kProductId = 0x2003;
// Share of the refresh period the integration time spans.
constexpr int kIntegrationPercent = 100;
} // namespace

Lumeno2::Lumeno2() = default;

Lumeno2::~Lumeno2()
{
    // Closes the calibrator on the shared toolkit, whether or not Open ever succeeded.
    LumenoToolkit::Instance().CloseCalibrator();
}

void Lumeno2::Open()
{
    LumenoToolkit& toolkit = LumenoToolkit::Instance();
    toolkit.SetVendorProduct(kVendorId, kProductId);
    char version[VRN_VERSION_SIZE] = {};
    bool light = false;
    if (toolkit.OpenUSBChromaPW(version, StandardAccessCode) != VRN_OK) {
        // Cleared so that nothing the first attempt wrote can end up in the firmware text after
        // the second.
        std::fill(std::begin(version), std::end(version), '\0');
        const int status = toolkit.OpenUSBChromaPW(version, LightEditionAccessCode);
        if (status != VRN_OK)
            throw CheckerException(QString("Can't open Lumeno2 (code %1)").arg(status));
        light = true;
    }
    // State is set only after an attempt succeeded; a throw above leaves it as it was.
    isLightEdition = light;
    opened = true;
    sessionLost = false;
    // Eight characters fill the buffer without a terminating NUL.
    firmware = BoundedText(version, VRN_VERSION_SIZE);
}

QString Lumeno2::DevicePath() const
{
    // A zeroed buffer, read back at most its own size, so a path that fills it needs no
    // terminator.
    std::vector<char> buffer(VRN_DEVICE_PATH_SIZE, '\0');
    LumenoToolkit::Instance().GetDevicePath(buffer.data(), int(buffer.size()));
    return BoundedText(buffer.data(), int(buffer.size()));
}

QString Lumeno2::SerialNumber() const
{
    return QString::number(LumenoToolkit::Instance().GetCalibratorSerialNumber());
}

bool Lumeno2::IsVersion2() const
{
    return LumenoToolkit::Instance().SupportsFunction(VRN_FUNCTION_VERSION_2) != 0;
}

void Lumeno2::Calibrate(bool isLCD)
{
    LumenoToolkit& toolkit = LumenoToolkit::Instance();
    // Every status that matters goes through Noted, so a disconnect during calibration also marks
    // the session lost.
    int status = Noted(toolkit.SelectCalibration(isLCD ? 1 : 0));
    if (status != VRN_OK)
        throw CheckerException(QString("ScreenType (code %1)").arg(status));
    // When dark current is supported, it is the only calibration done; the refresh rate is not
    // tried.
    if (toolkit.SupportsFunction(VRN_FUNCTION_DARK_CURRENT)) {
        status = Noted(toolkit.SetDarkCurrentEx());
        if (status != VRN_OK)
            throw CheckerException(QString("calibration failed with code %1").arg(status));
        return;
    }
    // The refresh rate is measured only for a CRT, that is, when isLCD is false.
    if (toolkit.SupportsFunction(VRN_FUNCTION_REFRESH_RATE) && !isLCD) {
        double frequency = 0;
        status = Noted(toolkit.MeasMonFreqAndSetIntTime(kIntegrationPercent, &frequency));
        if (status == VRN_ERR_REFRESH_RATE)
            throw CheckerException(std::string("could not measure refresh rate of CRT"));
        if (status != VRN_OK)
            throw CheckerException(QString("calibration failed with code %1").arg(status));
    }
}

std::vector<float> Lumeno2::MeasureXYZ()
{
    double Yxy[3] = {0, 0, 0};
    const int status = Noted(LumenoToolkit::Instance().AutoMeasureYxy(1, Yxy));
    if (status != VRN_OK)
        throw CheckerException(QString("Measurement failed with code %1").arg(status));
    // The toolkit fills the array as Y, x, y.
    return XYZFromYxy(Yxy[0], Yxy[1], Yxy[2]);
}

// Returns false until Open has succeeded. Once the session is lost, no more probes are made.
// Otherwise the device-path query is sent only for its status, which Noted judges.
bool Lumeno2::SessionLost()
{
    if (!opened)
        return false;
    if (!sessionLost) {
        std::vector<char> buffer(VRN_DEVICE_PATH_SIZE, '\0');
        Noted(LumenoToolkit::Instance().GetDevicePath(buffer.data(), int(buffer.size())));
    }
    return sessionLost;
}

// "Not open" counts only after Open, since before it that status is expected.
int Lumeno2::Noted(int status)
{
    // Nothing in the run closes the instrument before the suite lets go of
    // it: "not open" after Open() means the session went with the cable.
    if (status == VRN_ERR_DISCONNECTED || (opened && status == VRN_ERR_NOT_OPEN))
        sessionLost = true;
    return status;
}

// Example: Y = 10, x = 0.3, y = 0.3 gives X = 10 / 0.3 * 0.3 = 10 and Z = 0.4 * 33.33 = 13.33.
std::vector<float> Lumeno2::XYZFromYxy(double Y, double x, double y)
{
    const auto unusable = [&] {
        return CheckerException(QString("Measurement not usable (Y=%1 x=%2 y=%3)").arg(Y).arg(x).arg(y));
    };
    if (!std::isfinite(Y) || !std::isfinite(x) || !std::isfinite(y))
        throw unusable();
    // No light at all: the chromaticity means nothing, and black it is.
    if (Y == 0)
        return {0.0f, 0.0f, 0.0f};
    // Light without a chromaticity would divide by zero (or turn the signs),
    // and a NaN in the judgement would pass every comparison.
    if (y <= 0)
        throw unusable();
    const double X = Y / y * x;
    const double Z = (1.0 - x - y) * (Y / y);
    const std::vector<float> xyz{float(X), float(Y), float(Z)};
    // Checked after the cast, because a finite double can still overflow a float. Y = 1e30 with y
    // = 1e-10 gives infinities here.
    for (float value : xyz) {
        if (!std::isfinite(value))
            throw unusable();
    }
    return xyz;
}

QString Lumeno2::ToolkitRevision()
{
    char buffer[VRN_TOOLKIT_REV_SIZE] = {};
    LumenoToolkit::Instance().GetToolkitRev(buffer);
    // The buffer is zero-filled beforehand, so if the toolkit writes nothing the text is empty.
    return BoundedText(buffer, VRN_TOOLKIT_REV_SIZE);
}

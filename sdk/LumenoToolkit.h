#pragma once

#include "ombrix/LumenoToolkit.h"

#include <QString>

#include <memory>

namespace Ombrix::DeviceDriver::Lumeno {

// The colorimeter toolkit (Vornic), bound at run time. Every call is always
// available: while the toolkit or one of its entry points is missing, the
// call answers VRN_ERR_NO_TOOLKIT (no instrument, unsupported functions,
// serial number 0, buffers left as they were) and ErrorText() says what is
// missing.
class LumenoToolkit
{
public:
    static LumenoToolkit& Instance();

    bool Loaded() const;
    // Why the toolkit is not usable ("library not found: ..."); empty when it is.
    QString ErrorText() const;

    int SetVendorProduct(int vendorId, int productId);
    int OpenUSBChromaPW(char* version, const char* accessCode);
    int CloseCalibrator();
    int GetDevicePath(char* buffer, int size);
    int GetCalibratorSerialNumber();
    int GetToolkitRev(char* buffer);
    int SupportsFunction(int function);
    int SelectCalibration(int lcd);
    int SetDarkCurrentEx();
    int MeasMonFreqAndSetIntTime(int percent, double* frequency);
    int AutoMeasureYxy(int count, double* Yxy);

    // Tests load the toolkit from elsewhere or simulate its absence.
    static void ReloadForTesting(const QString& baseName);

    struct Bindings;
    ~LumenoToolkit();

private:
    explicit LumenoToolkit(const QString& baseName);

    std::unique_ptr<Bindings> bindings;
};

// The text of a character buffer the toolkit filled: up to the first NUL,
// never past size bytes (the toolkit need not terminate a full buffer).
QString BoundedText(const char* buffer, int size);

} // namespace Ombrix::DeviceDriver::Lumeno

#pragma once

#include <QMutex>
#include <QString>

#include <memory>

namespace Kalvex {
namespace Bench {

class SimulatedLumeno;

// The logic behind the stand-in colorimeter toolkit (libVornic.so): like
// the maker's, it works on one instrument at a time, the first present one
// of the product chosen last, from vrnOpenUSBChromaPW to vrnCloseCalibrator.
class VornicStandIn
{
public:
    static constexpr const char* Revision = "3.2.7 (virtual bench)";

    static VornicStandIn& Instance();

    int SetVendorProduct(int vendorId, int productId);
    int Open(char* version, const char* accessCode);
    int Close();
    int GetDevicePath(char* buffer, int size);
    int GetSerialNumber();
    int GetToolkitRev(char* buffer);
    int SupportsFunction(int function);
    int SelectCalibration(int lcd);
    int SetDarkCurrent();
    int MeasureRefreshRate(int percent, double* frequency);
    int MeasureYxy(int count, double* Yxy);

private:
    VornicStandIn() = default;
    std::shared_ptr<SimulatedLumeno> Current() const;

    mutable QMutex mutex; //!< Guards every member below.
    int vendorId = 0;
    int productId = 0;
    std::shared_ptr<SimulatedLumeno> current;
};

} // namespace Bench
} // namespace Kalvex

#include "VornicStandIn.h"

#include "CallLedger.h"
#include "LumenoBench.h"
#include "LumenoHands.h"
#include "LumenoLog.h"
#include "SimulatedLumeno.h"
#include "ombrix/LumenoToolkit.h"

#include <cstring>

namespace Kalvex {
namespace Bench {

namespace {

// Copies text into a buffer of size bytes, terminated when it fits.
void CopyText(const QByteArray& text, char* buffer, int size)
{
    // A null buffer or a size of zero or less writes nothing. Otherwise at most size bytes are
    // copied, and a terminator is added only when room is left: 3 bytes into 8 get a zero at index
    // 3, while 10 bytes into 8 fill all 8 with none.
    if (!buffer || size <= 0)
        return;
    const int length = qMin(int(text.size()), size);
    std::memcpy(buffer, text.constData(), size_t(length));
    if (length < size)
        buffer[length] = '\0';
}

int Logged(const char* call, int status)
{
    // Only failing statuses are logged, to the lcLumeno category; VRN_OK passes through silently.
    if (status != VRN_OK)
        qCInfo(lcLumeno) << call << "answers" << status;
    return status;
}

} // namespace

VornicStandIn& VornicStandIn::Instance()
{
    static VornicStandIn standIn;
    return standIn;
}

std::shared_ptr<SimulatedLumeno> VornicStandIn::Current() const
{
    QMutexLocker lock(&mutex);
    if (current)
        CallLedger::Instance().Addressed(current->Id());
    // The shared_ptr copy keeps the instrument alive after the lock is released, even if Open or
    // Close replaces it meanwhile.
    return current;
}

int VornicStandIn::SetVendorProduct(int vendor, int product)
{
    QMutexLocker lock(&mutex);
    vendorId = vendor;
    productId = product;
    return VRN_OK;
}

int VornicStandIn::Open(char* version, const char* accessCode)
{
    int vendor = 0;
    int product = 0;
    {
        QMutexLocker lock(&mutex);
        vendor = vendorId;
        product = productId;
    }
    const std::shared_ptr<SimulatedLumeno> lumeno = LumenoBench::Instance().FirstPresent(vendor, product);
    if (lumeno)
        CallLedger::Instance().Addressed(lumeno->Id());
    if (!lumeno)
        return Logged("vrnOpenUSBChromaPW", VRN_ERR_NO_DEVICE);
    const int status = lumeno->Open(accessCode, version);
    if (status == VRN_OK) {
        std::shared_ptr<SimulatedLumeno> previous;
        {
            QMutexLocker lock(&mutex);
            previous = current;
            current = lumeno;
        }
        // The replaced instrument is closed outside the lock; reopening the same one leaves it
        // open.
        if (previous && previous != lumeno)
            previous->Close();
    }
    return Logged("vrnOpenUSBChromaPW", status);
}

int VornicStandIn::Close()
{
    std::shared_ptr<SimulatedLumeno> closing;
    {
        QMutexLocker lock(&mutex);
        closing.swap(current);
    }
    if (closing)
        closing->Close();
    return VRN_OK;
}

int VornicStandIn::GetDevicePath(char* buffer, int size)
{
    const auto lumeno = Current();
    if (!lumeno || !lumeno->IsOpen())
        return Logged("vrnGetDevicePath", VRN_ERR_NOT_OPEN);
    CopyText(lumeno->DevicePath().toLatin1(), buffer, size);
    return VRN_OK;
}

int VornicStandIn::GetSerialNumber()
{
    const auto lumeno = Current();
    // Returns 0, not a status, when nothing is open.
    return lumeno && lumeno->IsOpen() ? lumeno->SerialNumber() : 0;
}

int VornicStandIn::GetToolkitRev(char* buffer)
{
    CopyText(QByteArray(Revision), buffer, VRN_TOOLKIT_REV_SIZE);
    return VRN_OK;
}

int VornicStandIn::SupportsFunction(int function)
{
    const auto lumeno = Current();
    return lumeno && lumeno->Supports(function) ? 1 : 0;
}

int VornicStandIn::SelectCalibration(int lcd)
{
    const auto lumeno = Current();
    if (lumeno)
        LumenoHands::Instance().CalibrationChosen(lumeno);
    return Logged("vrnSelectCalibration", lumeno ? lumeno->SelectCalibration(lcd != 0) : VRN_ERR_NOT_OPEN);
}

int VornicStandIn::SetDarkCurrent()
{
    const auto lumeno = Current();
    // A person told to lay it down is not interrupted halfway.
    LumenoHands::Instance().WaitUntilSettled(LumenoHands::SettleLimitMs);
    return Logged("vrnSetDarkCurrentEx", lumeno ? lumeno->CalibrateDarkCurrent() : VRN_ERR_NOT_OPEN);
}

int VornicStandIn::MeasureRefreshRate(int percent, double* frequency)
{
    Q_UNUSED(percent);
    const auto lumeno = Current();
    return Logged("vrnMeasMonFreqAndSetIntTime", lumeno ? lumeno->MeasureRefreshRate(frequency) : VRN_ERR_NOT_OPEN);
}

int VornicStandIn::MeasureYxy(int count, double* Yxy)
{
    if (count != 1 || !Yxy)
        return Logged("vrnAutoMeasureYxy", VRN_ERR_INVALID_ARGUMENT);
    const auto lumeno = Current();
    return Logged("vrnAutoMeasureYxy", lumeno ? lumeno->MeasureYxy(Yxy) : VRN_ERR_NOT_OPEN);
}

} // namespace Bench
} // namespace Kalvex

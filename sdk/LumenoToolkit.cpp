/*
 * Binds the Vornic colorimeter toolkit at run time behind one process-wide LumenoToolkit. Bindings
 * resolves each entry point once at construction and keeps the message for the first missing
 * symbol. ErrorText reports that message, or the loader's error when the toolkit did not load.
 * Most methods forward through Call, which answers VRN_ERR_NO_TOOLKIT for a null pointer; the
 * serial-number and SupportsFunction queries answer 0 instead. No per-thread error is kept, so
 * ErrorText stays the same after later calls.
 */
#include "LumenoToolkit.h"

#include "RuntimeLibrary.h"

#include <cstring>

namespace Ombrix::DeviceDriver::Lumeno {

struct LumenoToolkit::Bindings
{
    explicit Bindings(const QString& baseName) : library(baseName)
    {
        setVendorProduct = Bind<decltype(setVendorProduct)>("vrnSetVendorProduct");
        openUSBChromaPW = Bind<decltype(openUSBChromaPW)>("vrnOpenUSBChromaPW");
        closeCalibrator = Bind<decltype(closeCalibrator)>("vrnCloseCalibrator");
        getDevicePath = Bind<decltype(getDevicePath)>("vrnGetDevicePath");
        getCalibratorSerialNumber = Bind<decltype(getCalibratorSerialNumber)>("vrnGetCalibratorSerialNumber");
        getToolkitRev = Bind<decltype(getToolkitRev)>("vrnGetToolkitRev");
        supportsFunction = Bind<decltype(supportsFunction)>("vrnSupportsFunction");
        selectCalibration = Bind<decltype(selectCalibration)>("vrnSelectCalibration");
        setDarkCurrentEx = Bind<decltype(setDarkCurrentEx)>("vrnSetDarkCurrentEx");
        measMonFreqAndSetIntTime = Bind<decltype(measMonFreqAndSetIntTime)>("vrnMeasMonFreqAndSetIntTime");
        autoMeasureYxy = Bind<decltype(autoMeasureYxy)>("vrnAutoMeasureYxy");
    }

    // Resolves one entry point; a missing one is remembered for ErrorText.
    template <class Function>
    Function Bind(const char* symbol)
    {
        const auto function = library.Resolve<Function>(symbol);
        // Only the first missing symbol of a loaded library is kept, in resolve order. If
        // vrnGetToolkitRev and vrnAutoMeasureYxy are both absent, ErrorText names
        // vrnGetToolkitRev.
        if (!function && library.IsLoaded() && missing.isEmpty())
            missing = QString("entry point not found: %1 in %2").arg(QString::fromLatin1(symbol), library.BaseName());
        return function;
    }

    // Static and stateless: a missing entry changes no recorded error, and buffer arguments are
    // left untouched.
    template <class Function, class... Args>
    static int Call(Function function, Args... args)
    {
        return function ? function(args...) : VRN_ERR_NO_TOOLKIT;
    }

    Kalvex::RuntimeLibrary library;
    QString missing;

    decltype(&::vrnSetVendorProduct) setVendorProduct;
    decltype(&::vrnOpenUSBChromaPW) openUSBChromaPW;
    decltype(&::vrnCloseCalibrator) closeCalibrator;
    decltype(&::vrnGetDevicePath) getDevicePath;
    decltype(&::vrnGetCalibratorSerialNumber) getCalibratorSerialNumber;
    decltype(&::vrnGetToolkitRev) getToolkitRev;
    decltype(&::vrnSupportsFunction) supportsFunction;
    decltype(&::vrnSelectCalibration) selectCalibration;
    decltype(&::vrnSetDarkCurrentEx) setDarkCurrentEx;
    decltype(&::vrnMeasMonFreqAndSetIntTime) measMonFreqAndSetIntTime;
    decltype(&::vrnAutoMeasureYxy) autoMeasureYxy;
};

namespace {
std::unique_ptr<LumenoToolkit>& TheInstance()
{
    static std::unique_ptr<LumenoToolkit> instance;
    return instance;
}
} // namespace

LumenoToolkit::LumenoToolkit(const QString& baseName) : bindings(std::make_unique<Bindings>(baseName)) {}

LumenoToolkit::~LumenoToolkit() = default;

LumenoToolkit& LumenoToolkit::Instance()
{
    // The static initializer runs once and is thread-safe. The null check keeps an instance that
    // ReloadForTesting installed before the first Instance call.
    static const bool created = [] {
        if (!TheInstance())
            TheInstance().reset(new LumenoToolkit("Vornic"));
        return true;
    }();
    Q_UNUSED(created);
    return *TheInstance();
}

void LumenoToolkit::ReloadForTesting(const QString& baseName)
{
    // Replacing the instance destroys the previous one, so references from earlier Instance calls
    // must not be used afterwards.
    TheInstance().reset(new LumenoToolkit(baseName));
}

bool LumenoToolkit::Loaded() const
{
    return bindings->library.IsLoaded();
}

QString LumenoToolkit::ErrorText() const
{
    // When loaded, this is empty unless some entry point was missing.
    return bindings->library.IsLoaded() ? bindings->missing : bindings->library.ErrorText();
}

int LumenoToolkit::SetVendorProduct(int vendorId, int productId)
{
    return Bindings::Call(bindings->setVendorProduct, vendorId, productId);
}

int LumenoToolkit::OpenUSBChromaPW(char* version, const char* accessCode)
{
    return Bindings::Call(bindings->openUSBChromaPW, version, accessCode);
}

int LumenoToolkit::CloseCalibrator()
{
    return Bindings::Call(bindings->closeCalibrator);
}

int LumenoToolkit::GetDevicePath(char* buffer, int size)
{
    return Bindings::Call(bindings->getDevicePath, buffer, size);
}

int LumenoToolkit::GetCalibratorSerialNumber()
{
    // No toolkit, no instrument: serial number 0, as for an unopened one.
    return bindings->getCalibratorSerialNumber ? bindings->getCalibratorSerialNumber() : 0;
}

int LumenoToolkit::GetToolkitRev(char* buffer)
{
    return Bindings::Call(bindings->getToolkitRev, buffer);
}

int LumenoToolkit::SupportsFunction(int function)
{
    // A missing entry point reads as 0, meaning the function is unsupported.
    return bindings->supportsFunction ? bindings->supportsFunction(function) : 0;
}

int LumenoToolkit::SelectCalibration(int lcd)
{
    return Bindings::Call(bindings->selectCalibration, lcd);
}

int LumenoToolkit::SetDarkCurrentEx()
{
    return Bindings::Call(bindings->setDarkCurrentEx);
}

int LumenoToolkit::MeasMonFreqAndSetIntTime(int percent, double* frequency)
{
    return Bindings::Call(bindings->measMonFreqAndSetIntTime, percent, frequency);
}

int LumenoToolkit::AutoMeasureYxy(int count, double* Yxy)
{
    return Bindings::Call(bindings->autoMeasureYxy, count, Yxy);
}

QString BoundedText(const char* buffer, int size)
{
    // A null buffer or a size of zero or less gives an empty string.
    if (!buffer || size <= 0)
        return QString();
    // memchr never looks past size bytes. With size 8, "AB\0..." gives "AB", and eight non-NUL
    // bytes give all eight.
    const void* end = std::memchr(buffer, '\0', size_t(size));
    const int length = end ? int(static_cast<const char*>(end) - buffer) : size;
    return QString::fromLatin1(buffer, length);
}

} // namespace Ombrix::DeviceDriver::Lumeno

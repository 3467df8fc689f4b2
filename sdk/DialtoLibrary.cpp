/*
 * Binds the Dialto library's entry points at run time and serves them through one process-wide
 * DialtoLibrary. Bindings resolves every symbol once at construction. Each method forwards to its
 * pointer through Call, which answers a fixed failure code when the pointer is null and records
 * why in a thread-local string. That string answers GetOption's "LastErrorText" and
 * "LastErrorNumber" until a later call reaches the library and clears it. Instance creates the
 * object once, and ReloadForTesting replaces it with one bound to another base name.
 */
#include "DialtoLibrary.h"

#include "RuntimeLibrary.h"

#include <mutex>
#include <string>

namespace Ombrix::DeviceDriver::Dialto {

namespace {

// Why the calling thread's last call could not reach the library; empty
// after a call that did. Answers "LastErrorText" while it is set.
thread_local std::string missingLibraryError;

// These two keys are answered locally while this thread's last call failed to reach the library,
// and reading them never clears the recorded error.
bool IsLastErrorKey(const QString& key)
{
    return key == QLatin1String("LastErrorText") || key == QLatin1String("LastErrorNumber");
}

} // namespace

// Owns the runtime library and one function pointer per entry point; a pointer is null when
// resolving its symbol failed.
struct DialtoLibrary::Bindings
{
    explicit Bindings(const QString& baseName) : library(baseName)
    {
        calibrate = library.Resolve<decltype(calibrate)>("DialtoCalibrate");
        getSampleCount = library.Resolve<decltype(getSampleCount)>("DialtoGetSampleCount");
        getOption = library.Resolve<decltype(getOption)>("DialtoGetOption");
        getDialPosition = library.Resolve<decltype(getDialPosition)>("DialtoGetDialPosition");
        getResult = library.Resolve<decltype(getResult)>("DialtoGetResult");
        getConnectionStatus = library.Resolve<decltype(getConnectionStatus)>("DialtoGetConnectionStatus");
        getButtonState = library.Resolve<decltype(getButtonState)>("DialtoGetButtonState");
        setOption = library.Resolve<decltype(setOption)>("DialtoSetOption");
        triggerMeasurement = library.Resolve<decltype(triggerMeasurement)>("DialtoTriggerMeasurement");
        registerEventHandler = library.Resolve<decltype(registerEventHandler)>("DialtoRegisterEventHandler");
        releaseEventHandler = library.Resolve<decltype(releaseEventHandler)>("DialtoReleaseEventHandler");
        privateCommand = library.Resolve<decltype(privateCommand)>("DialtoPrivate");
    }

    // Calls function, or records why it cannot and answers failure.
    template <class Function, class... Args>
    int Call(Function function, const char* name, int failure, Args... args)
    {
        // A null pointer covers both an unloaded library and a loaded one lacking this symbol.
        // IsLoaded tells them apart, so the message either names the missing entry and base name
        // or repeats the loader's error.
        if (!function) {
            missingLibraryError = library.IsLoaded()
                                      ? QString("entry point not found: %1 in %2").arg(name, library.BaseName()).toStdString()
                                      : library.ErrorText().toStdString();
            return failure;
        }
        // Clearing the string marks this thread's last call as one that reached the library, so
        // "LastErrorText" is then answered by the library itself.
        missingLibraryError.clear();
        return function(args...);
    }

    Kalvex::RuntimeLibrary library;
    decltype(&::DialtoCalibrate) calibrate;
    decltype(&::DialtoGetSampleCount) getSampleCount;
    decltype(&::DialtoGetOption) getOption;
    decltype(&::DialtoGetDialPosition) getDialPosition;
    decltype(&::DialtoGetResult) getResult;
    decltype(&::DialtoGetConnectionStatus) getConnectionStatus;
    decltype(&::DialtoGetButtonState) getButtonState;
    decltype(&::DialtoSetOption) setOption;
    decltype(&::DialtoTriggerMeasurement) triggerMeasurement;
    decltype(&::DialtoRegisterEventHandler) registerEventHandler;
    decltype(&::DialtoReleaseEventHandler) releaseEventHandler;
    decltype(&::DialtoPrivate) privateCommand;
};

namespace {
// The owner is a function-local static, so it exists before first use and ReloadForTesting can
// replace what it holds.
std::unique_ptr<DialtoLibrary>& TheInstance()
{
    static std::unique_ptr<DialtoLibrary> instance;
    return instance;
}
std::once_flag created;
} // namespace

DialtoLibrary::DialtoLibrary(const QString& baseName) : bindings(std::make_unique<Bindings>(baseName)) {}

DialtoLibrary::~DialtoLibrary() = default;

DialtoLibrary& DialtoLibrary::Instance()
{
    // call_once makes concurrent first calls create a single instance bound to the base name
    // "Dialto".
    std::call_once(created, [] {
        if (!TheInstance())
            TheInstance().reset(new DialtoLibrary("Dialto"));
    });
    return *TheInstance();
}

void DialtoLibrary::ReloadForTesting(const QString& baseName)
{
    // Running the one-time creation first means the default instance is made and then replaced
    // here. Later Instance calls find the flag spent and return the replacement. The old object is
    // destroyed, so references from earlier Instance calls must not be kept across this call.
    Instance();
    TheInstance().reset(new DialtoLibrary(baseName));
}

bool DialtoLibrary::Loaded() const { return bindings->library.IsLoaded(); }
bool DialtoLibrary::IsStandIn() const { return bindings->library.IsStandIn(); }

int DialtoLibrary::Calibrate()
{
    return bindings->Call(bindings->calibrate, "DialtoCalibrate", DIALTO_ERR_EXCEPTION);
}

int DialtoLibrary::GetSampleCount()
{
    // An unreachable library reads as zero samples rather than as an error code.
    return bindings->Call(bindings->getSampleCount, "DialtoGetSampleCount", 0);
}

QString DialtoLibrary::GetOption(const QString& key)
{
    const QByteArray k = key.toUtf8();
    // Error keys are answered here when this thread's last call failed or the option entry itself
    // is missing. For example, after Calibrate found no DialtoCalibrate, "LastErrorText" gives
    // that message and "LastErrorNumber" gives DIALTO_ERR_EXCEPTION as decimal text.
    if (IsLastErrorKey(key) && (!missingLibraryError.empty() || !bindings->getOption)) {
        // Reading the last error must not count as a call that reached the library.
        if (missingLibraryError.empty())
            missingLibraryError = bindings->library.ErrorText().toStdString();
        return key == QLatin1String("LastErrorText") ? QString::fromStdString(missingLibraryError)
                                                     : QString::number(DIALTO_ERR_EXCEPTION);
    }
    if (!bindings->getOption) {
        // The null function makes Call record the missing-entry or loader error; its failure value
        // is discarded, and the read answers an empty string.
        bindings->Call(bindings->getOption ? nullptr : static_cast<int (*)()>(nullptr), "DialtoGetOption", 0);
        return QString();
    }
    // Only ordinary keys count as a call that reaches the library; an error key leaves the error
    // state unchanged.
    if (!IsLastErrorKey(key))
        missingLibraryError.clear();
    // k holds the UTF-8 bytes for the whole call, and the returned text is copied at once because
    // the buffer belongs to the library.
    const char* value = bindings->getOption(k.constData());
    return value ? QString::fromUtf8(value) : QString();
}

int DialtoLibrary::GetDialPosition()
{
    return bindings->Call(bindings->getDialPosition, "DialtoGetDialPosition", DIALTO_ERR_NOT_CONNECTED);
}

int DialtoLibrary::GetResult(float* values, int sample)
{
    return bindings->Call(bindings->getResult, "DialtoGetResult", DIALTO_ERR_EXCEPTION, values, sample);
}

int DialtoLibrary::GetConnectionStatus()
{
    return bindings->Call(bindings->getConnectionStatus, "DialtoGetConnectionStatus", DIALTO_ERR_NOT_CONNECTED);
}

int DialtoLibrary::GetButtonState()
{
    return bindings->Call(bindings->getButtonState, "DialtoGetButtonState", DIALTO_ERR_NOT_CONNECTED);
}

int DialtoLibrary::SetOption(const QString& key, const QString& value)
{
    const QByteArray k = key.toUtf8();
    const QByteArray v = value.toUtf8();
    // k and v keep their UTF-8 bytes alive until the library returns.
    return bindings->Call(bindings->setOption, "DialtoSetOption", DIALTO_ERR_EXCEPTION, k.constData(), v.constData());
}

int DialtoLibrary::TriggerMeasurement()
{
    return bindings->Call(bindings->triggerMeasurement, "DialtoTriggerMeasurement", DIALTO_ERR_EXCEPTION);
}

int DialtoLibrary::RegisterEventHandler(DialtoEventHandler handler, void* context)
{
    return bindings->Call(bindings->registerEventHandler, "DialtoRegisterEventHandler", DIALTO_ERR_EXCEPTION,
                          handler, context);
}

int DialtoLibrary::ReleaseEventHandler(int reserved)
{
    return bindings->Call(bindings->releaseEventHandler, "DialtoReleaseEventHandler", DIALTO_ERR_EXCEPTION,
                          reserved);
}

int DialtoLibrary::Private(int operation, void* block)
{
    return bindings->Call(bindings->privateCommand, "DialtoPrivate", DIALTO_ERR_EXCEPTION, operation, block);
}

} // namespace Ombrix::DeviceDriver::Dialto

/*
 * Binds the spectrophotometer library and its table extension at run time and forwards each
 * UloLibrary call to the matching entry point. Bindings owns both RuntimeLibrary objects and one
 * function pointer per entry point, all resolved once when it is built; a pointer stays null when
 * its library or symbol is missing. Forwarding methods go through Call, which either invokes the
 * entry point and clears the calling thread's missing-library message, or stores the library's
 * ErrorText and returns a fixed failure value. The two global-option readers intercept the
 * last-error keys so that, after such a failure, they answer with that message instead of asking
 * the library.
 */
#include "UloLibrary.h"

#include "RuntimeLibrary.h"

#include <cstring>
#include <string>

namespace Ombrix::DeviceDriver::Ulo {

namespace {

// Why the calling thread's last call could not reach its library; empty
// after a call that did. Answers "LastErrorText" while it is set.
thread_local std::string missingLibraryError;

// Invokes function when it was resolved; otherwise records the library's ErrorText for this thread
// and returns failure, the per-method fallback. Clearing the message on success means the library
// answers the last-error keys again after any call that reached it.
template <class Function, class Result, class... Args>
Result Call(Function function, const Kalvex::RuntimeLibrary& library, Result failure, Args... args)
{
    if (!function) {
        missingLibraryError = library.ErrorText().toStdString();
        return failure;
    }
    missingLibraryError.clear();
    return function(args...);
}

// A null key counts as an ordinary key, so it is forwarded to the library unchanged.
bool IsLastErrorKey(const char* key)
{
    return key && (std::strcmp(key, "LastErrorText") == 0 || std::strcmp(key, "LastErrorNumber") == 0);
}

// The library's own answer to a last-error key while a library is missing.
const char* MissingLibraryAnswer(const char* key)
{
    // Thread-local and static so the returned pointer outlives the call; each later call on the
    // same thread overwrites the text.
    static thread_local std::string answer;
    // LastErrorNumber is answered as "1", the text of ULO_ERR_EXCEPTION.
    answer = std::strcmp(key, "LastErrorText") == 0 ? missingLibraryError
                                                    : std::to_string(unsigned(ULO_ERR_EXCEPTION));
    return answer.c_str();
}

// Follows the GetOption size contract: for "abc" needed is 4; a null buffer or *size of 3 sets
// *size to 4 and answers ULO_ERR_BAD_BUFFER, while *size of 4 or more copies the text with its NUL
// and sets *size to 4.
ULO_Result CopyOption(const char* text, char* buffer, uint32_t* size)
{
    if (!size)
        return ULO_ERR_INVALID_ARGUMENT;
    const uint32_t needed = uint32_t(std::strlen(text) + 1);
    if (!buffer || *size < needed) {
        *size = needed;
        return ULO_ERR_BAD_BUFFER;
    }
    std::memcpy(buffer, text, needed);
    *size = needed;
    return ULO_OK;
}

} // namespace

// tavio and gantro are declared before the pointers, so the initializer list loads both libraries
// before the body resolves; Resolve answers null for an unloaded library, which leaves all of its
// pointers null.
struct UloLibrary::Bindings
{
    Bindings(const QString& tavioName, const QString& gantroName) : tavio(tavioName), gantro(gantroName)
    {
        getDevices = tavio.Resolve<decltype(getDevices)>("ULO_GetDevices");
        openDevice = tavio.Resolve<decltype(openDevice)>("ULO_OpenDevice");
        closeDevice = tavio.Resolve<decltype(closeDevice)>("ULO_CloseDevice");
        getConnectionStatus = tavio.Resolve<decltype(getConnectionStatus)>("ULO_GetConnectionStatus");
        getOption = tavio.Resolve<decltype(getOption)>("ULO_GetOption");
        setOption = tavio.Resolve<decltype(setOption)>("ULO_SetOption");
        getGlobalOption = tavio.Resolve<decltype(getGlobalOption)>("ULO_GetGlobalOption");
        getGlobalOptionD = tavio.Resolve<decltype(getGlobalOptionD)>("ULO_GetGlobalOptionD");
        setGlobalOption = tavio.Resolve<decltype(setGlobalOption)>("ULO_SetGlobalOption");
        calibrate = tavio.Resolve<decltype(calibrate)>("ULO_Calibrate");
        triggerMeasurement = tavio.Resolve<decltype(triggerMeasurement)>("ULO_TriggerMeasurement");
        getTriStimulus = tavio.Resolve<decltype(getTriStimulus)>("ULO_GetTriStimulus");
        getSpectrum = tavio.Resolve<decltype(getSpectrum)>("ULO_GetSpectrum");
        registerDeviceEventHandler =
            tavio.Resolve<decltype(registerDeviceEventHandler)>("ULO_RegisterDeviceEventHandler");
        privateCommand = tavio.Resolve<decltype(privateCommand)>("ULO_Private");

        // Table entry points come only from Gantro, so a loaded Tavio without Gantro keeps
        // measuring while every table call fails.
        setPosition = gantro.Resolve<decltype(setPosition)>("ULO_SetPosition");
        getPosition = gantro.Resolve<decltype(getPosition)>("ULO_GetPosition");
        scan = gantro.Resolve<decltype(scan)>("ULO_Scan");
        moveToHomePosition = gantro.Resolve<decltype(moveToHomePosition)>("ULO_MoveToHomePosition");
        registerTableExtensions = gantro.Resolve<decltype(registerTableExtensions)>("ULO_RegisterTableExtensions");
        tablePrivate = gantro.Resolve<decltype(tablePrivate)>("ULOT_Private");
    }

    Kalvex::RuntimeLibrary tavio;
    Kalvex::RuntimeLibrary gantro;

    decltype(&::ULO_GetDevices) getDevices;
    decltype(&::ULO_OpenDevice) openDevice;
    decltype(&::ULO_CloseDevice) closeDevice;
    decltype(&::ULO_GetConnectionStatus) getConnectionStatus;
    decltype(&::ULO_GetOption) getOption;
    decltype(&::ULO_SetOption) setOption;
    decltype(&::ULO_GetGlobalOption) getGlobalOption;
    decltype(&::ULO_GetGlobalOptionD) getGlobalOptionD;
    decltype(&::ULO_SetGlobalOption) setGlobalOption;
    decltype(&::ULO_Calibrate) calibrate;
    decltype(&::ULO_TriggerMeasurement) triggerMeasurement;
    decltype(&::ULO_GetTriStimulus) getTriStimulus;
    decltype(&::ULO_GetSpectrum) getSpectrum;
    decltype(&::ULO_RegisterDeviceEventHandler) registerDeviceEventHandler;
    decltype(&::ULO_Private) privateCommand;
    decltype(&::ULO_SetPosition) setPosition;
    decltype(&::ULO_GetPosition) getPosition;
    decltype(&::ULO_Scan) scan;
    decltype(&::ULO_MoveToHomePosition) moveToHomePosition;
    decltype(&::ULO_RegisterTableExtensions) registerTableExtensions;
    decltype(&::ULOT_Private) tablePrivate;
};

namespace {
// Instance and ReloadForTesting share this one pointer.
std::unique_ptr<UloLibrary>& TheInstance()
{
    static std::unique_ptr<UloLibrary> instance;
    return instance;
}
} // namespace

UloLibrary::UloLibrary(const QString& tavioBaseName, const QString& gantroBaseName)
    : bindings(std::make_unique<Bindings>(tavioBaseName, gantroBaseName))
{
}

UloLibrary::~UloLibrary() = default;

UloLibrary& UloLibrary::Instance()
{
    // The lambda runs once, on first use; it builds the default instance only when
    // ReloadForTesting has not already set one.
    static const bool created = [] {
        if (!TheInstance())
            TheInstance().reset(new UloLibrary("Tavio", "Gantro"));
        return true;
    }();
    Q_UNUSED(created);
    return *TheInstance();
}

void UloLibrary::ReloadForTesting(const QString& tavioBaseName, const QString& gantroBaseName)
{
    // Each call destroys the previous instance with its Bindings and loads the named libraries
    // anew.
    TheInstance().reset(new UloLibrary(tavioBaseName, gantroBaseName));
}

bool UloLibrary::TavioLoaded() const { return bindings->tavio.IsLoaded(); }
bool UloLibrary::GantroLoaded() const { return bindings->gantro.IsLoaded(); }

ULO_Result UloLibrary::GetDevices(const ULO_Handle** handles, uint32_t* count)
{
    // Without ULO_GetDevices the caller still gets a readable handle array and a count of 0, so it
    // sees no devices; Call then records the error and answers ULO_ERR_EXCEPTION.
    if (!bindings->getDevices) {
        static const ULO_Handle none[1] = {0};
        if (handles)
            *handles = none;
        if (count)
            *count = 0;
    }
    return Call(bindings->getDevices, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handles, count);
}

ULO_Result UloLibrary::OpenDevice(ULO_Handle handle)
{
    return Call(bindings->openDevice, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handle);
}

ULO_Result UloLibrary::CloseDevice(ULO_Handle handle)
{
    return Call(bindings->closeDevice, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handle);
}

uint32_t UloLibrary::GetConnectionStatus(ULO_Handle handle)
{
    // The fallback is 0, so a caller testing (status & 3) != 0 sees the device as disconnected.
    return Call(bindings->getConnectionStatus, bindings->tavio, uint32_t(ULO_STATUS_DISCONNECTED), handle);
}

ULO_Result UloLibrary::GetOption(ULO_Handle handle, const char* key, char* buffer, uint32_t* size)
{
    return Call(bindings->getOption, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handle, key, buffer, size);
}

ULO_Result UloLibrary::SetOption(ULO_Handle handle, const char* key, const char* value)
{
    return Call(bindings->setOption, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handle, key, value);
}

ULO_Result UloLibrary::GetGlobalOption(const char* key, char* buffer, uint32_t* size)
{
    // The missing-library message takes precedence: while it is set, the library's own last error
    // would describe an older call.
    if (IsLastErrorKey(key)) {
        // Reading the last error must not count as a call that reached the library.
        if (!missingLibraryError.empty() || !bindings->getGlobalOption)
            return CopyOption(MissingLibraryAnswer(key), buffer, size);
        return bindings->getGlobalOption(key, buffer, size);
    }
    // Any other key goes through Call, so reaching the library clears the message.
    return Call(bindings->getGlobalOption, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), key, buffer, size);
}

// Returns text instead of a result code, so the last-error intercept and the missing-library case
// both answer with a string.
const char* UloLibrary::GetGlobalOptionD(const char* key)
{
    if (IsLastErrorKey(key) && (!missingLibraryError.empty() || !bindings->getGlobalOptionD))
        return MissingLibraryAnswer(key);
    // Records the error as Call does and answers an empty string literal, which never needs
    // freeing.
    if (!bindings->getGlobalOptionD) {
        missingLibraryError = bindings->tavio.ErrorText().toStdString();
        return "";
    }
    // Only ordinary keys clear the message; reading a last-error key leaves it for a later read.
    if (!IsLastErrorKey(key))
        missingLibraryError.clear();
    return bindings->getGlobalOptionD(key);
}

ULO_Result UloLibrary::SetGlobalOption(const char* key, const char* value)
{
    return Call(bindings->setGlobalOption, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), key, value);
}

ULO_Result UloLibrary::Calibrate(ULO_Handle handle)
{
    return Call(bindings->calibrate, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handle);
}

ULO_Result UloLibrary::TriggerMeasurement(ULO_Handle handle)
{
    return Call(bindings->triggerMeasurement, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handle);
}

ULO_Result UloLibrary::GetTriStimulus(ULO_Handle handle, float* values, uint32_t index)
{
    return Call(bindings->getTriStimulus, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handle, values, index);
}

ULO_Result UloLibrary::GetSpectrum(ULO_Handle handle, float* values, uint32_t index)
{
    return Call(bindings->getSpectrum, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handle, values, index);
}

ULO_Result UloLibrary::RegisterDeviceEventHandler(ULO_DeviceEventHandler handler, void* context)
{
    return Call(bindings->registerDeviceEventHandler, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handler,
                context);
}

ULO_Result UloLibrary::Private(ULO_Handle handle, uint32_t command, void* block)
{
    return Call(bindings->privateCommand, bindings->tavio, ULO_Result(ULO_ERR_EXCEPTION), handle, command, block);
}

// Table calls pass gantro, so a failure reports Gantro's ErrorText rather than Tavio's.
ULO_Result UloLibrary::SetPosition(ULO_Handle handle, float x, float y)
{
    return Call(bindings->setPosition, bindings->gantro, ULO_Result(ULO_ERR_EXCEPTION), handle, x, y);
}

ULO_Result UloLibrary::GetPosition(ULO_Handle handle, float* x, float* y)
{
    return Call(bindings->getPosition, bindings->gantro, ULO_Result(ULO_ERR_EXCEPTION), handle, x, y);
}

ULO_Result UloLibrary::Scan(ULO_Handle handle, float startX, float startY, float endX, float endY)
{
    return Call(bindings->scan, bindings->gantro, ULO_Result(ULO_ERR_EXCEPTION), handle, startX, startY, endX,
                endY);
}

ULO_Result UloLibrary::MoveToHomePosition(ULO_Handle handle)
{
    return Call(bindings->moveToHomePosition, bindings->gantro, ULO_Result(ULO_ERR_EXCEPTION), handle);
}

// Takes no arguments; Call forwards an empty argument pack.
ULO_Result UloLibrary::RegisterTableExtensions()
{
    return Call(bindings->registerTableExtensions, bindings->gantro, ULO_Result(ULO_ERR_EXCEPTION));
}

ULO_Result UloLibrary::TablePrivate(ULO_Handle handle, uint32_t command, void* block)
{
    return Call(bindings->tablePrivate, bindings->gantro, ULO_Result(ULO_ERR_EXCEPTION), handle, command, block);
}

} // namespace Ombrix::DeviceDriver::Ulo

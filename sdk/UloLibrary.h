#pragma once

#include "ombrix/UloSdk.h"

#include <QString>

#include <memory>

namespace Ombrix::DeviceDriver::Ulo {

// The spectrophotometer library (Tavio) and its table extension (Gantro),
// bound at run time. Every call is always available: while a library is
// missing its calls fail with ULO_ERR_EXCEPTION, report no devices and a
// disconnected status, and "LastErrorText" says which library was not found.
class UloLibrary
{
public:
    static UloLibrary& Instance();

    bool TavioLoaded() const;
    bool GantroLoaded() const;

    ULO_Result GetDevices(const ULO_Handle** handles, uint32_t* count);
    ULO_Result OpenDevice(ULO_Handle handle);
    ULO_Result CloseDevice(ULO_Handle handle);
    uint32_t GetConnectionStatus(ULO_Handle handle);
    ULO_Result GetOption(ULO_Handle handle, const char* key, char* buffer, uint32_t* size);
    ULO_Result SetOption(ULO_Handle handle, const char* key, const char* value);
    ULO_Result GetGlobalOption(const char* key, char* buffer, uint32_t* size);
    const char* GetGlobalOptionD(const char* key);
    ULO_Result SetGlobalOption(const char* key, const char* value);
    ULO_Result Calibrate(ULO_Handle handle);
    ULO_Result TriggerMeasurement(ULO_Handle handle);
    ULO_Result GetTriStimulus(ULO_Handle handle, float* values, uint32_t index);
    ULO_Result GetSpectrum(ULO_Handle handle, float* values, uint32_t index);
    ULO_Result RegisterDeviceEventHandler(ULO_DeviceEventHandler handler, void* context);
    ULO_Result Private(ULO_Handle handle, uint32_t command, void* block);

    ULO_Result SetPosition(ULO_Handle handle, float x, float y);
    ULO_Result GetPosition(ULO_Handle handle, float* x, float* y);
    ULO_Result Scan(ULO_Handle handle, float startX, float startY, float endX, float endY);
    ULO_Result MoveToHomePosition(ULO_Handle handle);
    ULO_Result RegisterTableExtensions();
    ULO_Result TablePrivate(ULO_Handle handle, uint32_t command, void* block);

    // Tests load the libraries from elsewhere or simulate their absence.
    static void ReloadForTesting(const QString& tavioBaseName, const QString& gantroBaseName);

    struct Bindings;
    ~UloLibrary();

private:
    UloLibrary(const QString& tavioBaseName, const QString& gantroBaseName);

    std::unique_ptr<Bindings> bindings;
};

} // namespace Ombrix::DeviceDriver::Ulo

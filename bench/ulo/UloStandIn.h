#pragma once

#include "ombrix/UloSdk.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kalvex {
namespace Bench {

class BenchScheduler;
class SimulatedGantro;
class SimulatedTavio;
struct UloOutcome;

// The stand-in for the maker's Tavio library and its Gantro extension,
// behind their C entry points (libTavio.so, libGantro.so): one handle per
// Tavio or Vistro on the bench, options, last errors, device events from a
// thread of its own. The instruments' behaviour is SimulatedTavio's; this
// class is what any library of this interface must do around it.
class UloStandIn
{
public:
    static UloStandIn& Instance();
    ~UloStandIn();

    static constexpr const char* SdkVersion = "4.8.1.102 (virtual bench)";
    static constexpr const char* TableSdkVersion = "2.3.0.57 (virtual bench)";

    // Tavio library.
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

    // Gantro extension. A table has one handle for itself and the Tavio
    // mounted on it (whose requests it passes on); the Tavio's own handle
    // drives no table: table calls there answer 2004 for a Tavio on no
    // table and 52 for one mounted on a Gantro.
    ULO_Result RegisterTableExtensions();
    ULO_Result SetPosition(ULO_Handle handle, float x, float y);
    ULO_Result GetPosition(ULO_Handle handle, float* x, float* y);
    ULO_Result Scan(ULO_Handle handle, float startX, float startY, float endX, float endY);
    ULO_Result MoveToHomePosition(ULO_Handle handle);
    ULO_Result TableCall(ULO_Handle handle, const char* function);
    ULO_Result TablePrivate(ULO_Handle handle, uint32_t command, void* block);

    // The handle of a bench instrument (allocated on first sight).
    ULO_Handle HandleOf(const QString& benchId);
    // Reports a device event to the registered handler on the library's
    // event thread, as the instruments' own events go; tests use it for
    // events the bench's hands cannot cause.
    void Deliver(ULO_Handle handle, uint32_t event);

private:
    UloStandIn();

    // Resolves a handle (a table's to its mounted Tavio); on failure
    // outcome holds the error.
    std::shared_ptr<SimulatedTavio> Find(ULO_Handle handle, UloOutcome& outcome);
    // True (and outcome says why) when the Tavio on the table behind handle
    // left while the program had it open.
    bool LostTavio(ULO_Handle handle, UloOutcome& outcome);
    // The table behind a table's handle; null for any other handle.
    std::shared_ptr<SimulatedGantro> TableOf(ULO_Handle handle);
    // The answer to a table's option; false when the table lacks it.
    bool TableGlobalOption(const std::string& key, std::string& value);
    // Records a failure as the calling thread's last error and logs it.
    ULO_Result Finish(const char* call, const UloOutcome& outcome);
    ULO_Result Fail(const char* call, ULO_Result code, const QString& text);
    // The answer to a global option; false for an unknown key.
    bool GlobalOption(const std::string& key, std::string& value);
    void ResetAll();
    // A calibration or measurement, once the person's hands are free.
    ULO_Result Act(const char* call, ULO_Handle handle, UloOutcome (SimulatedTavio::*action)());
    ULO_Result ReadValues(const char* call, ULO_Handle handle, float* values, uint32_t index,
                          UloOutcome (SimulatedTavio::*read)(std::vector<float>&) const);
    std::vector<std::shared_ptr<SimulatedTavio>> OpenInstruments();

    std::unique_ptr<BenchScheduler> events; // the library's event thread

    std::mutex mutex; //!< Guards handles, ledSuppressed and the table's globals.
    std::map<QString, ULO_Handle> handles;
    std::map<ULO_Handle, QString> ids;
    ULO_Handle nextHandle = 0x5101;
    bool ledSuppressed = false;
    bool tableExtensions = false;
    std::string pairedSpectroPath; // global table option 44016
    std::string tableOpening = "0"; // global table option 44022

    std::mutex deliveryMutex; //!< Held while a handler runs, so that removing it waits.
    std::mutex handlerMutex;  //!< Guards handler, context and handlerGeneration.
    ULO_DeviceEventHandler handler = nullptr;
    void* context = nullptr;
    quint64 handlerGeneration = 0; // events go only to the handler registered when they happened
};

} // namespace Bench
} // namespace Kalvex

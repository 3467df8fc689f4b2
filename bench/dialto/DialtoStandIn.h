#pragma once

#include "DialtoSdk.h"

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Kalvex {
namespace Bench {

class BenchScheduler;
class SimulatedDialto;

// The stand-in for the maker's Dialto library behind its C entry points
// (libDialto.so): the options the program sets, the last error of each
// thread, the event handler with a thread of its own for the events, and
// the requests passed on to the Dialto present on the bench.
class DialtoStandIn
{
public:
    static DialtoStandIn& Instance();
    ~DialtoStandIn();

    static constexpr const char* SdkVersion = "3.2.0.118 (virtual bench)";

    int Calibrate();
    int GetSampleCount();
    const char* GetOption(const char* key);
    int GetDialPosition();
    int GetResult(float* values, int sample);
    int GetConnectionStatus();
    int GetButtonState();
    int SetOption(const char* key, const char* value);
    int TriggerMeasurement();
    int RegisterEventHandler(DialtoEventHandler handler, void* context);
    int ReleaseEventHandler(int reserved);
    int Private(int operation, void* block);

private:
    DialtoStandIn();

    struct Settings
    {
        QString mode;
        bool advanced = false;
        bool ignorePosition = false;
        int countedScans = 0;
        std::map<QString, QString> others;
    };

    // The instrument, or null with "device not connected" recorded.
    std::shared_ptr<SimulatedDialto> Instrument(const char* call);
    int Fail(const char* call, int code, const QString& text);
    int Succeed();
    // The Disconnect fault pulls the cable at the start of a step.
    bool CablePulled(const std::shared_ptr<SimulatedDialto>& dialto);
    void Deliver(const QString& serial, int event, quint64 generation);

    std::unique_ptr<BenchScheduler> events; // the library's event thread

    std::mutex mutex; //!< Guards settings, the last result and rawAccess.
    Settings settings;
    std::array<float, 3> lastValues{};
    bool haveResult = false;
    int sampleCount = 0;
    bool rawAccess = false;

    std::mutex deliveryMutex; //!< Held while the handler runs, so that releasing it waits.
    std::mutex handlerMutex;  //!< Guards handler, context and handlerGeneration.
    DialtoEventHandler handler = nullptr;
    void* context = nullptr;
    quint64 handlerGeneration = 0;
};

} // namespace Bench
} // namespace Kalvex

#pragma once

// What the Tavio stand-in tests share: a known bench, the stand-in library
// loaded the way Kalvex loads it, option helpers and an event recorder.

#include "TavioHands.h"
#include "Clock.h"
#include "DeviceTypes.h"
#include "SimulatedTavio.h"
#include "SingleTest.h"
#include "TavioBench.h"
#include "UloLibrary.h"
#include "VirtualBus.h"

#include <QString>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

Q_DECLARE_METATYPE(Kalvex::Bench::TavioFault)
Q_DECLARE_METATYPE(Kalvex::Bench::TavioPlacement)
Q_DECLARE_METATYPE(QList<Kalvex::Bench::TavioFault>)

namespace TavioTesting {

using namespace Kalvex::Bench;
using Ombrix::DeviceDriver::Ulo::UloLibrary;

// Real milliseconds any wait for the stand-in may take before the test fails.
constexpr int EventTimeoutMs = 5000;

inline VirtualInstrument Make(const char* id, int type, const char* serial, const char* revision,
                              const char* table = "")
{
    VirtualInstrument instrument;
    instrument.id = id;
    instrument.deviceType = type;
    instrument.serial = serial;
    instrument.revision = revision;
    instrument.table = table;
    return instrument;
}

// Three spectrophotometers, one of them on a Gantro, and a colorimeter the
// stand-in must ignore.
inline void LoadBench()
{
    QString error;
    const bool loaded = VirtualBus::Instance().Load({
        Make("tavio-e", DeviceTypes::Tavio, "1200345", "E"),
        Make("tavio-c", DeviceTypes::Tavio, "TAV-0042", "C"),
        Make("vistro", DeviceTypes::Vistro, "2200777", "E"),
        Make("gantro", DeviceTypes::Gantro, "G-9", "1.0"),
        Make("mounted", DeviceTypes::Tavio, "1300001", "D", "gantro"),
        Make("lumeno", DeviceTypes::Lumeno, "L-1", "1.0"),
    }, &error);
    QVERIFY2(loaded, qPrintable(error));
}

// Puts every simulated Tavio back as it came: no fault, on its tile,
// library reset, no handler, the operator off and quick.
inline void ResetBench()
{
    Kalvex::Clock::SetSpeed(2000);
    TavioBench& bench = TavioBench::Instance();
    bench.Operator().SetEnabled(false);
    bench.Operator().SetReactionTime(TavioHands::DefaultReactionMs);
    bench.Operator().SetSlide(TavioHands::SlideDistance);
    // A lost event or a flaky step must fail the test, not be retried away.
    bench.Operator().SetRetries(false);
    UloLibrary& ulo = UloLibrary::Instance();
    ulo.RegisterDeviceEventHandler(nullptr, nullptr);
    for (const auto& tavio : bench.Instruments()) {
        tavio->Plug();
        for (TavioFault fault : TavioFaults().All())
            tavio->SetFault(fault, false);
        tavio->Place(TavioPlacement::WhiteTile);
        tavio->ClearOverrides();
    }
    const ULO_Handle* handles = nullptr;
    uint32_t count = 0;
    ulo.GetDevices(&handles, &count);
    const std::vector<ULO_Handle> all(handles, handles + count);
    for (ULO_Handle handle : all)
        ulo.CloseDevice(handle);
    ulo.SetGlobalOption("Reset", "All");
}

inline QString Path(const char* benchId)
{
    return QString::fromStdString(VirtualBus::Instance().Instrument(benchId)->path);
}

inline QString Option(ULO_Handle handle, const char* key)
{
    std::vector<char> buffer(1024, '\0');
    uint32_t size = uint32_t(buffer.size());
    if (UloLibrary::Instance().GetOption(handle, key, buffer.data(), &size) != ULO_OK)
        return QStringLiteral("<failed>");
    return QString::fromUtf8(buffer.data());
}

inline QString GlobalOption(const char* key)
{
    std::vector<char> buffer(1024, '\0');
    uint32_t size = uint32_t(buffer.size());
    if (UloLibrary::Instance().GetGlobalOption(key, buffer.data(), &size) != ULO_OK)
        return QStringLiteral("<failed>");
    return QString::fromUtf8(buffer.data());
}

// The handle whose "DevicePath" is the bench instrument's path; 0 if none.
inline ULO_Handle HandleOf(const char* benchId)
{
    UloLibrary& ulo = UloLibrary::Instance();
    const ULO_Handle* handles = nullptr;
    uint32_t count = 0;
    ulo.GetDevices(&handles, &count);
    const std::vector<ULO_Handle> all(handles, handles + count);
    for (ULO_Handle handle : all) {
        if (Option(handle, "DevicePath") == Path(benchId))
            return handle;
    }
    return 0;
}

inline ULO_Handle OpenedHandle(const char* benchId)
{
    const ULO_Handle handle = HandleOf(benchId);
    if (handle == 0 || UloLibrary::Instance().OpenDevice(handle) != ULO_OK)
        return 0;
    return handle;
}

// A test that only collects what a judgement such as EmissionTest logs.
class JudgeOnly : public SingleTest
{
public:
    JudgeOnly() : SingleTest("judge", "judge", nullptr) {}
    bool CanRepeat() override { return false; }
    void BuildSteps() override {}
};

// Collects device events from the library's thread.
class EventRecorder
{
public:
    struct Event
    {
        ULO_Handle handle;
        uint32_t code;
        std::thread::id thread;
    };

    void Register() { UloLibrary::Instance().RegisterDeviceEventHandler(&EventRecorder::Handler, this); }
    ~EventRecorder() { UloLibrary::Instance().RegisterDeviceEventHandler(nullptr, nullptr); }

    // How many events came so far: a mark to wait for later ones. Events
    // queued before a handler was registered may still reach it.
    size_t Mark()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size();
    }

    // Waits (bounded) for the event at or after the mark; true when it came.
    bool WaitFor(ULO_Handle handle, uint32_t code, size_t from = 0, int timeoutMs = EventTimeoutMs)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            for (size_t i = from; i < events.size(); ++i) {
                if (events[i].handle == handle && events[i].code == code)
                    return true;
            }
            return false;
        });
    }

    std::vector<Event> Events()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }

    std::vector<uint32_t> Codes(size_t from = 0)
    {
        std::vector<uint32_t> codes;
        const std::vector<Event> all = Events();
        for (size_t i = from; i < all.size(); ++i)
            codes.push_back(all[i].code);
        return codes;
    }

private:
    static void Handler(ULO_Handle handle, uint32_t code, void* context)
    {
        auto* self = static_cast<EventRecorder*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->events.push_back({handle, code, std::this_thread::get_id()});
        self->arrived.notify_all();
    }

    std::mutex mutex; //!< Guards events.
    std::condition_variable arrived;
    std::vector<Event> events;
};

} // namespace TavioTesting

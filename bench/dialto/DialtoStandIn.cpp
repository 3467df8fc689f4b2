#include "DialtoStandIn.h"

#include "BenchScheduler.h"
#include "CallLedger.h"
#include "InstrumentTime.h"
#include "DeviceTypes.h"
#include "DialtoBench.h"
#include "DialtoBenchLog.h"
#include "DialtoHands.h"
#include "SimulatedDialto.h"

#include <array>
#include <cstring>
#include <set>

namespace Kalvex {
namespace Bench {

namespace {

// The last error of the calling thread, as the library keeps it.
thread_local std::string lastErrorText = "no error";
// Per thread, so one thread's failure never shows up as another thread's last error.
thread_local int lastErrorNumber = 0;
// Holds the text whose pointer GetOption returns.
thread_local std::string optionAnswer;

// Values accepted per enumerated option; a key not listed here is rejected, and the counted scan
// option is checked separately before this table is used.
const std::map<QString, std::set<QString>>& AllowedValues()
{
    static const std::map<QString, std::set<QString>> allowed{
        {"Reset", {"All"}},
        {"MeasurementMode", {"SingleReflectance", "SingleEmission", "SingleAmbientLight", "ScanningReflectance"}},
        {"UseAdvancedButtonPressMode", {"yes", "no"}},
        {"Colorimetric.Illumination", {"Emission", "D50", "D65"}},
        {"Colorimetric.Observer", {"TwoDegree", "TenDegree"}},
        {"ColorSpaceDescription.Type", {"CIEXYZ", "CIELab"}},
        {"IgnoreSensorPosition", {"yes", "no"}},
        {"Recognition", {"RecognitionDisabled", "RecognitionEnabled"}},
    };
    return allowed;
}

} // namespace

// A function-local static, built on the first call.
DialtoStandIn& DialtoStandIn::Instance()
{
    static DialtoStandIn standIn;
    return standIn;
}

// The sink reads the generation when the event is emitted and queues delivery with no delay
// instead of calling the handler inside the emitter's call.
DialtoStandIn::DialtoStandIn() : events(std::make_unique<BenchScheduler>(QStringLiteral("dialto library events")))
{
    DialtoBench::Instance().SetEventSink([this](const QString& serial, int event) {
        quint64 generation = 0;
        {
            std::lock_guard<std::mutex> lock(handlerMutex);
            generation = handlerGeneration;
        }
        events->Schedule(0, [this, serial, event, generation] { Deliver(serial, event, generation); });
    });
}

// The sink is cleared first so nothing new is queued while the event scheduler is torn down.
DialtoStandIn::~DialtoStandIn()
{
    DialtoBench::Instance().SetEventSink(nullptr);
    events.reset();
}

// Returns code so a call can end with return Fail(...).
int DialtoStandIn::Fail(const char* call, int code, const QString& text)
{
    lastErrorText = text.toStdString();
    lastErrorNumber = code;
    qCDebug(lcDialtoBench) << call << "answers" << code << text;
    return code;
}

int DialtoStandIn::Succeed()
{
    // A call that works leaves no error behind: the last error text is
    // always that of the last call that changed something, so a program
    // that reads it late reads the wrong one.
    lastErrorText = "no error";
    lastErrorNumber = DIALTO_OK;
    return DIALTO_OK;
}

// Records in the call ledger the instrument addressed, or any Dialto when none is connected; with
// none it also sets the not-connected error, so callers return that code without calling Fail
// again.
std::shared_ptr<SimulatedDialto> DialtoStandIn::Instrument(const char* call)
{
    auto dialto = DialtoBench::Instance().Connected();
    dialto ? CallLedger::Instance().Addressed(dialto->Id()) : CallLedger::Instance().AddressedAnyOf(DeviceTypes::Dialto);
    if (!dialto)
        Fail(call, DIALTO_ERR_NOT_CONNECTED, "device not connected");
    return dialto;
}

// When the Dialto's TakeDisconnect answers true, the unplug is scheduled and the caller reports
// the device as not connected.
bool DialtoStandIn::CablePulled(const std::shared_ptr<SimulatedDialto>& dialto)
{
    if (!dialto->TakeDisconnect())
        return false;
    qCDebug(lcDialtoBench) << dialto->Id() << "loses its cable";
    DialtoBench::Instance().PullCable(dialto->Id());
    return true;
}

void DialtoStandIn::Deliver(const QString& serial, int event, quint64 generation)
{
    // Held across the handler call, so handlers never run at the same time and registering or
    // releasing a handler waits for a running one to return.
    std::lock_guard<std::mutex> delivering(deliveryMutex);
    DialtoEventHandler target = nullptr;
    void* targetContext = nullptr;
    {
        // An event goes only to the handler registered when it happened.
        std::lock_guard<std::mutex> lock(handlerMutex);
        if (generation != handlerGeneration)
            return;
        target = handler;
        targetContext = context;
    }
    if (target) {
        // The byte array keeps the UTF-8 serial alive for the whole handler call.
        const QByteArray identity = serial.toUtf8();
        target(event, identity.constData(), targetContext);
    }
}

int DialtoStandIn::Calibrate()
{
    auto dialto = Instrument("DialtoCalibrate");
    if (!dialto)
        return DIALTO_ERR_NOT_CONNECTED;
    if (CablePulled(dialto))
        return Fail("DialtoCalibrate", DIALTO_ERR_NOT_CONNECTED, "device not connected");
    QString mode;
    {
        std::lock_guard<std::mutex> lock(mutex);
        mode = settings.mode;
    }
    QString error;
    // The mode is copied under the lock and the simulation is called outside it.
    const int code = dialto->Calibrate(mode, &error);
    if (code != DIALTO_OK)
        return Fail("DialtoCalibrate", code, error);
    // A failure to spend the calibration time is reported as a lost connection.
    if (!InstrumentTime::Spend(SimulatedDialto::CalibrationMs, InstrumentTime::OnBus(dialto->Id())))
        return Fail("DialtoCalibrate", DIALTO_ERR_NOT_CONNECTED, "device not connected");
    return Succeed();
}

int DialtoStandIn::GetSampleCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return sampleCount;
}

// A null key is read as empty. The three error and version keys are answered without an instrument
// and leave the last error as it is; any other key needs a connected Dialto, or yields an empty
// string with the not-connected error set.
const char* DialtoStandIn::GetOption(const char* key)
{
    const QString k = QString::fromUtf8(key ? key : "");
    if (k == "LastErrorText") {
        optionAnswer = lastErrorText;
    } else if (k == "LastErrorNumber") {
        optionAnswer = std::to_string(lastErrorNumber);
    } else if (k == "SDKVersion") {
        optionAnswer = SdkVersion;
    } else if (auto dialto = Instrument("DialtoGetOption")) {
        optionAnswer = dialto->Option(k).toStdString();
    } else {
        optionAnswer.clear();
    }
    return optionAnswer.c_str();
}

int DialtoStandIn::GetDialPosition()
{
    auto dialto = Instrument("DialtoGetDialPosition");
    if (!dialto)
        return DIALTO_ERR_NOT_CONNECTED;
    // Reading the dial is a cue for the hands to look at the prompt again.
    DialtoBench::Instance().Operator().ProgramLooked();
    return dialto->DialCode();
}

int DialtoStandIn::GetResult(float* values, int sample)
{
    if (!values || sample != 0)
        return Fail("DialtoGetResult", DIALTO_ERR_INVALID_ARGUMENT, "invalid argument");
    // On success the last error is left untouched, since Succeed is not called.
    std::lock_guard<std::mutex> lock(mutex);
    if (!haveResult)
        return Fail("DialtoGetResult", DIALTO_ERR_NO_DATA, "no data available");
    std::copy(lastValues.begin(), lastValues.end(), values);
    return DIALTO_OK;
}

int DialtoStandIn::GetConnectionStatus()
{
    // Sets no last error and records nothing in the ledger.
    return DialtoBench::Instance().Connected() ? DIALTO_OK : DIALTO_ERR_NOT_CONNECTED;
}

int DialtoStandIn::GetButtonState()
{
    auto dialto = Instrument("DialtoGetButtonState");
    if (!dialto)
        return DIALTO_ERR_NOT_CONNECTED;
    bool advanced = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        advanced = settings.advanced;
    }
    const int state = dialto->ButtonState(advanced);
    DialtoBench::Instance().Operator().ProgramLooked();
    return state;
}

int DialtoStandIn::SetOption(const char* key, const char* value)
{
    const QString k = QString::fromUtf8(key ? key : "");
    const QString v = QString::fromUtf8(value ? value : "");
    // The lock is held for the whole call, so a Reset never interleaves with another setting.
    std::lock_guard<std::mutex> lock(mutex);
    if (k == "MeasurementCountedScanCount") {
        bool ok = false;
        // For example "0" sets no counted scans, while "-1" or "abc" are rejected.
        const int count = v.toInt(&ok);
        if (!ok || count < 0)
            return Fail("DialtoSetOption", DIALTO_ERR_INVALID_ARGUMENT, "invalid argument: " + k + " = " + v);
        settings.countedScans = count;
        return Succeed();
    }
    const auto allowed = AllowedValues().find(k);
    if (allowed == AllowedValues().end() || !allowed->second.count(v))
        return Fail("DialtoSetOption", DIALTO_ERR_INVALID_ARGUMENT, "invalid argument: " + k + " = " + v);
    // Reset restores default settings and drops the result and its sample count; changing the mode
    // also drops the result.
    if (k == "Reset") {
        settings = Settings();
        haveResult = false;
        sampleCount = 0;
    } else if (k == "MeasurementMode") {
        settings.mode = v;
        haveResult = false;
    } else if (k == "UseAdvancedButtonPressMode") {
        settings.advanced = v == "yes";
    } else if (k == "IgnoreSensorPosition") {
        settings.ignorePosition = v == "yes";
    } else {
        settings.others[k] = v;
    }
    return Succeed();
}

int DialtoStandIn::TriggerMeasurement()
{
    auto dialto = Instrument("DialtoTriggerMeasurement");
    if (!dialto)
        return DIALTO_ERR_NOT_CONNECTED;
    if (CablePulled(dialto))
        return Fail("DialtoTriggerMeasurement", DIALTO_ERR_NOT_CONNECTED, "device not connected");
    // The person's hands finish what they are doing before the instrument measures.
    DialtoBench::Instance().Operator().WaitUntilSettled(DialtoHands::SettleLimitMs);
    Settings now;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The result is cleared before measuring, so a failed measurement leaves GetResult
        // answering no data.
        now = settings;
        haveResult = false;
        sampleCount = 0;
    }
    std::array<float, 3> values{};
    int samples = 0;
    QString error;
    // Measured outside the lock, on the settings copy taken above.
    const int code = dialto->Measure(now.mode, now.ignorePosition, now.countedScans, &values, &samples, &error);
    if (code != DIALTO_OK)
        return Fail("DialtoTriggerMeasurement", code, error);
    if (!InstrumentTime::Spend(SimulatedDialto::MeasurementMs, InstrumentTime::OnBus(dialto->Id())))
        return Fail("DialtoTriggerMeasurement", DIALTO_ERR_NOT_CONNECTED, "device not connected");
    std::lock_guard<std::mutex> lock(mutex);
    lastValues = values;
    haveResult = true;
    sampleCount = samples;
    return Succeed();
}

int DialtoStandIn::RegisterEventHandler(DialtoEventHandler newHandler, void* newContext)
{
    {
        std::lock_guard<std::mutex> delivering(deliveryMutex);
        std::lock_guard<std::mutex> lock(handlerMutex);
        handler = newHandler;
        context = newContext;
        // Bumping the generation makes Deliver drop events queued for the previous handler.
        ++handlerGeneration;
    }
    if (auto dialto = DialtoBench::Instance().Connected()) {
        // The hands are cued only when a Dialto is connected and its cable is not being pulled;
        // the call answers DIALTO_OK in every case without resetting the last error.
        if (!CablePulled(dialto))
            DialtoBench::Instance().Operator().ProgramWaits(dialto);
    }
    return DIALTO_OK;
}

int DialtoStandIn::ReleaseEventHandler(int)
{
    std::lock_guard<std::mutex> delivering(deliveryMutex);
    std::lock_guard<std::mutex> lock(handlerMutex);
    handler = nullptr;
    context = nullptr;
    // Events queued before this point are dropped as well.
    ++handlerGeneration;
    return DIALTO_OK;
}

int DialtoStandIn::Private(int operation, void* block)
{
    // A null block is rejected before any instrument lookup.
    if (!block)
        return Fail("DialtoPrivate", DIALTO_ERR_INVALID_ARGUMENT, "invalid argument");
    auto dialto = Instrument("DialtoPrivate");
    if (!dialto)
        return DIALTO_ERR_NOT_CONNECTED;
    switch (operation) {
    case DIALTO_PRIVATE_RAW_ACCESS: {
        auto* access = static_cast<DialtoRawAccessBlock*>(block);
        std::lock_guard<std::mutex> lock(mutex);
        // The switch stays as set until another raw access call changes it.
        rawAccess = access->on != 0;
        return DIALTO_OK;
    }
    case DIALTO_PRIVATE_CHIP_IDENTITY: {
        auto* identity = static_cast<DialtoChipIdentityBlock*>(block);
        bool raw = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            raw = rawAccess;
        }
        // The number of bytes copied into chipId is the size ChipBytes returns, and the bytes
        // depend on the raw access switch.
        const auto bytes = dialto->ChipBytes(raw);
        std::memcpy(identity->chipId, bytes.data(), bytes.size());
        return DIALTO_OK;
    }
    case DIALTO_PRIVATE_RAW_SCANS: {
        auto* scans = static_cast<DialtoRawScanBlock*>(block);
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Raw scans need raw access switched on first and a scan count that is not zero.
            if (!rawAccess)
                return Fail("DialtoPrivate", DIALTO_ERR_NOT_READY, "raw access is off");
        }
        if (!scans->scanCount)
            return Fail("DialtoPrivate", DIALTO_ERR_INVALID_ARGUMENT, "invalid argument");
        if (CablePulled(dialto))
            return Fail("DialtoPrivate", DIALTO_ERR_NOT_CONNECTED, "device not connected");
        QString error;
        const int code = dialto->RawScans(scans->illumination != 0, scans->ticks, scans->scansAsked,
                                          scans->scanCount, scans->buffers, &error);
        if (code != DIALTO_OK)
            return Fail("DialtoPrivate", code, error);
        return DIALTO_OK;
    }
    default:
        return Fail("DialtoPrivate", DIALTO_ERR_INVALID_ARGUMENT, "unknown operation");
    }
}

} // namespace Bench
} // namespace Kalvex

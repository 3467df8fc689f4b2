#include "UloStandIn.h"

#include "TavioHands.h"
#include "BenchScheduler.h"
#include "CallLedger.h"
#include "GantroBench.h"
#include "GantroHands.h"
#include "SimulatedTavio.h"
#include "TavioBench.h"
#include "TavioOptics.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kalvex {
namespace Bench {

// Every failing call with its code and text.
Q_LOGGING_CATEGORY(lcUloStandIn, "kalvex.bench.ulo")

namespace {

// The last failure of the calling thread, as "LastErrorText" and
// "LastErrorNumber" report it.
struct LastError
{
    // These are the values a thread sees before its first failure. ResetAll puts them back, but
    // only for the thread that calls it.
    ULO_Result number = ULO_OK;
    std::string text = "no error";
};
// Being per thread, one thread's failure never shows up as another thread's last error.
thread_local LastError lastError;
// What ULO_GetDevices and ULO_GetGlobalOptionD hand out stays valid until
// the same thread's next call.
thread_local std::vector<ULO_Handle> deviceList;
// GetGlobalOptionD hands out this string's c_str().
thread_local std::string globalAnswer;

const char* const TablePrefix = "ULOT_";

// Only the first five characters are compared: "ULOT_DevicePath" is a table key, "DevicePath" is
// not. Callers make sure key is not null.
bool IsTableKey(const char* key)
{
    return std::strncmp(key, TablePrefix, std::strlen(TablePrefix)) == 0;
}

// Copies text with its terminating zero. A missing or short buffer gets the
// size needed and ULO_ERR_BAD_BUFFER.
ULO_Result CopyText(const std::string& text, char* buffer, uint32_t* size)
{
    // The count includes the terminating zero, so "abc" needs 4.
    const uint32_t needed = uint32_t(text.size() + 1);
    // For "abc" with *size 3, *size becomes 4 and nothing is copied. A null buffer works as a size
    // query in the same way, and Finish does not store BAD_BUFFER as an error.
    if (!buffer || *size < needed) {
        *size = needed;
        return ULO_ERR_BAD_BUFFER;
    }
    std::memcpy(buffer, text.c_str(), needed);
    *size = needed;
    return ULO_OK;
}

// The person may still be placing the instrument: what depends on where it
// lies waits for the hands.
void LetOperatorSettle()
{
    // The wait is capped at SettleLimitMs. If the operator is still busy by then, the call only
    // logs a warning and carries on.
    if (!TavioBench::Instance().Operator().WaitUntilSettled(TavioHands::SettleLimitMs))
        qCWarning(lcUloStandIn) << "the automatic operator is still busy; going on";
}

// A raw reading into the caller's buffer: at most capacity values, their
// number in count.
template <class Value, class Read>
UloOutcome RawReading(uint32_t capacity, Value* buffer, uint32_t* count, Read read)
{
    // count is zeroed only after the arguments pass this check, and it stays 0 if the reading
    // fails.
    if (!buffer || !count || capacity == 0)
        return UloOutcome::Failure(ULO_ERR_BAD_BUFFER, QStringLiteral("Missing buffer for the raw reading"));
    *count = 0;
    LetOperatorSettle();
    std::vector<Value> values;
    const UloOutcome outcome = read(values);
    if (outcome.Ok()) {
        // Extra values are dropped: with capacity 100 and 250 values read, 100 are copied and
        // count is 100.
        const uint32_t n = std::min<uint32_t>(capacity, uint32_t(values.size()));
        std::copy_n(values.begin(), n, buffer);
        *count = n;
    }
    return outcome;
}

// The error text names both sizes, for example "Parameter block of 12 bytes, expected 24".
UloOutcome BlockSizeProblem(uint32_t given, size_t expected)
{
    return UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT,
                               QStringLiteral("Parameter block of %1 bytes, expected %2").arg(given).arg(expected));
}

} // namespace

UloStandIn& UloStandIn::Instance()
{
    static UloStandIn standIn;
    return standIn;
}

// events is created in the initializer list, so it exists before either sink below can call
// Deliver.
UloStandIn::UloStandIn() : events(std::make_unique<BenchScheduler>(QStringLiteral("ulo events")))
{
    TavioBench::Instance().SetEventSink(
        [this](const QString& benchId, uint32_t event) { Deliver(HandleOf(benchId), event); });
    GantroBench::Instance().SetEventSink(
        [this](const QString& benchId, uint32_t event) { Deliver(HandleOf(benchId), event); });
}

// The sinks are cleared before the scheduler is reset, so no bench event can be scheduled onto a
// scheduler that is already gone.
UloStandIn::~UloStandIn()
{
    TavioBench::Instance().SetEventSink(nullptr);
    GantroBench::Instance().SetEventSink(nullptr);
    events.reset();
}

// The same id always gets the same handle, and handles are never removed. An instrument that
// leaves and comes back keeps its handle.
ULO_Handle UloStandIn::HandleOf(const QString& benchId)
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = handles.find(benchId);
    if (found != handles.end())
        return found->second;
    const ULO_Handle handle = nextHandle++;
    handles[benchId] = handle;
    ids[handle] = benchId;
    return handle;
}

// Resolves a handle to the Tavio that calls on it reach. An unknown handle gives INVALID_ARGUMENT.
// A table handle gives its mounted Tavio, or DEVICE_NOT_CONNECTED when nothing is mounted or the
// session was lost. A Tavio handle whose instrument is not on the bench gives
// DEVICE_NOT_CONNECTED.
std::shared_ptr<SimulatedTavio> UloStandIn::Find(ULO_Handle handle, UloOutcome& outcome)
{
    QString id;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = ids.find(handle);
        if (found != ids.end())
            id = found->second;
    }
    if (id.isEmpty()) {
        outcome = UloOutcome::Failure(ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Invalid device handle %1").arg(handle));
        return nullptr;
    }
    // The ledger hears of the id before any further check, so a call on a device that then fails
    // below still counts as addressing it.
    CallLedger::Instance().Addressed(id);
    if (GantroBench::Instance().Table(id)) {
        const QString mounted = GantroBench::Instance().MountedTavio(id);
        // A call that reaches the Tavio through its table uses the Tavio too.
        CallLedger::Instance().Addressed(mounted);
        // An empty mounted id means nothing sits on the table, and no Tavio is looked up.
        auto tavio = mounted.isEmpty() ? nullptr : TavioBench::Instance().Instrument(mounted);
        if (!tavio)
            outcome = UloOutcome::Failure(ULO_ERR_DEVICE_NOT_CONNECTED,
                                          QStringLiteral("No Tavio is mounted on the Gantro with handle %1").arg(handle));
        else if (LostTavio(handle, outcome))
            return nullptr;
        return tavio;
    }
    auto tavio = TavioBench::Instance().Instrument(id);
    if (!tavio)
        outcome = UloOutcome::Failure(ULO_ERR_DEVICE_NOT_CONNECTED,
                                      QStringLiteral("Device with handle %1 is not connected").arg(handle));
    return tavio;
}

// Only a table handle can report a lost Tavio. For any other handle this returns false and leaves
// outcome untouched.
bool UloStandIn::LostTavio(ULO_Handle handle, UloOutcome& outcome)
{
    // A Tavio that left while open through the table is a stranger to the
    // handle until the table is opened again, as with the maker's library.
    const auto table = TableOf(handle);
    if (!table)
        return false;
    // Asked only by calls that need the Tavio on the table.
    CallLedger::Instance().Addressed(GantroBench::Instance().MountedTavio(table->Id()));
    if (!table->TavioSessionLost())
        return false;
    outcome = UloOutcome::Failure(ULO_ERR_DEVICE_NOT_CONNECTED,
                                  QStringLiteral("The Tavio on the Gantro with handle %1 was disconnected").arg(handle));
    return true;
}

// Returns null for an unknown handle and for a handle whose id GantroBench does not know as a
// table. Known handles are recorded in the ledger either way.
std::shared_ptr<SimulatedGantro> UloStandIn::TableOf(ULO_Handle handle)
{
    QString id;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = ids.find(handle);
        if (found == ids.end())
            return nullptr;
        id = found->second;
    }
    CallLedger::Instance().Addressed(id);
    return GantroBench::Instance().Table(id);
}

// The code is passed through unchanged. Successes leave lastError alone, so it keeps the most
// recent failure across later successful calls.
ULO_Result UloStandIn::Finish(const char* call, const UloOutcome& outcome)
{
    // A size query is ordinary use, not an error worth remembering.
    if (!outcome.Ok() && outcome.code != ULO_ERR_BAD_BUFFER) {
        lastError.number = outcome.code;
        lastError.text = outcome.text.toStdString();
        qCInfo(lcUloStandIn).noquote() << call << "failed:" << outcome.code << outcome.text;
    }
    return outcome.code;
}

ULO_Result UloStandIn::Fail(const char* call, ULO_Result code, const QString& text)
{
    return Finish(call, UloOutcome::Failure(code, text));
}

// Only instruments that are both present on the bench and open are included.
std::vector<std::shared_ptr<SimulatedTavio>> UloStandIn::OpenInstruments()
{
    std::vector<std::shared_ptr<SimulatedTavio>> open;
    for (const auto& tavio : TavioBench::Instance().PresentInstruments()) {
        if (tavio->IsOpen())
            open.push_back(tavio);
    }
    return open;
}

// --- Devices ----------------------------------------------------------------

ULO_Result UloStandIn::GetDevices(const ULO_Handle** list, uint32_t* count)
{
    // With no devices, the caller still gets a non-null pointer, paired with a count of 0.
    static const ULO_Handle none[1] = {0};
    if (!list || !count)
        return Fail("ULO_GetDevices", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Missing output argument"));
    // The list is rebuilt on each call, so a pointer this thread got from an earlier call no
    // longer describes the current list.
    deviceList.clear();
    // Present Tavios come first, then present tables. HandleOf keeps their handles stable from one
    // call to the next.
    for (const auto& tavio : TavioBench::Instance().PresentInstruments())
        deviceList.push_back(HandleOf(tavio->Id()));
    for (const auto& table : GantroBench::Instance().Tables()) {
        if (table->IsPresent())
            deviceList.push_back(HandleOf(table->Id()));
    }
    *list = deviceList.empty() ? none : deviceList.data();
    *count = uint32_t(deviceList.size());
    return ULO_OK;
}

ULO_Result UloStandIn::OpenDevice(ULO_Handle handle)
{
    // A table handle opens the table first, and ALREADY_OPEN there does not stop the call. The
    // mounted Tavio's own failure is reported unless it is ALREADY_OPEN. Otherwise the table's
    // code is the answer: a table already open gives ALREADY_OPEN even when its Tavio opened just
    // now.
    if (auto table = TableOf(handle)) {
        // The table opens the Tavio on it too; its answer is the table's.
        QString error;
        const ULO_Result code = table->Open(&error);
        if (code != ULO_OK && code != ULO_ERR_DEVICE_ALREADY_OPEN)
            return Fail("ULO_OpenDevice", code, error);
        UloOutcome outcome;
        // If no Tavio is mounted, Find fails here, and the table's own result still decides the
        // answer.
        if (auto tavio = Find(handle, outcome)) {
            outcome = tavio->Open();
            if (!outcome.Ok() && outcome.code != ULO_ERR_DEVICE_ALREADY_OPEN)
                return Finish("ULO_OpenDevice", outcome);
        }
        // code can only be ULO_OK or ALREADY_OPEN at this point.
        return code == ULO_OK ? ULO_Result(ULO_OK) : Fail("ULO_OpenDevice", code, error);
    }
    UloOutcome outcome;
    if (auto tavio = Find(handle, outcome))
        outcome = tavio->Open();
    return Finish("ULO_OpenDevice", outcome);
}

ULO_Result UloStandIn::CloseDevice(ULO_Handle handle)
{
    // For a table handle, both closes ignore their results and the call always returns ULO_OK.
    if (auto table = TableOf(handle)) {
        table->Close();
        UloOutcome outcome;
        if (auto tavio = Find(handle, outcome))
            tavio->Close();
        return ULO_OK;
    }
    UloOutcome outcome;
    if (auto tavio = Find(handle, outcome))
        outcome = tavio->Close();
    return Finish("ULO_CloseDevice", outcome);
}

uint32_t UloStandIn::GetConnectionStatus(ULO_Handle handle)
{
    // A table handle's status comes from the table alone, not from its mounted Tavio.
    if (auto table = TableOf(handle))
        return table->ConnectionStatus();
    UloOutcome outcome;
    auto tavio = Find(handle, outcome);
    if (!tavio) {
        // The lookup failure is stored as this thread's last error, even though the caller only
        // sees DISCONNECTED.
        Finish("ULO_GetConnectionStatus", outcome);
        return ULO_STATUS_DISCONNECTED;
    }
    if (!tavio->IsPresent())
        return ULO_STATUS_DISCONNECTED;
    // A present instrument is OPEN or CONNECTED depending on IsOpen. An absent one was already
    // answered above as DISCONNECTED.
    return tavio->IsOpen() ? ULO_STATUS_OPEN : ULO_STATUS_CONNECTED;
}

// --- Options ----------------------------------------------------------------

ULO_Result UloStandIn::GetOption(ULO_Handle handle, const char* key, char* buffer, uint32_t* size)
{
    if (!key || !size)
        return Fail("ULO_GetOption", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Missing key or size"));
    // A ULOT_ key on a table handle goes to the table without its prefix: "ULOT_X" asks the table
    // for "X". Any other key on a table handle falls through to Find, which reaches the mounted
    // Tavio.
    if (auto table = TableOf(handle); table && IsTableKey(key)) {
        if (const ULO_Result registered = TableCall(handle, "ULO_GetOption"); registered != ULO_OK)
            return registered;
        QString value;
        if (!table->IsPresent())
            return Fail("ULO_GetOption", ULO_ERR_DEVICE_NOT_CONNECTED,
                        QStringLiteral("Gantro with handle %1 is not connected").arg(handle));
        if (!table->GetOption(QString::fromUtf8(key + std::strlen(TablePrefix)), value))
            return Fail("ULO_GetOption", ULO_ERR_INVALID_ARGUMENT,
                        QStringLiteral("Unknown table option '%1'").arg(QString::fromUtf8(key)));
        return CopyText(value.toStdString(), buffer, size);
    }
    UloOutcome outcome;
    auto tavio = Find(handle, outcome);
    if (!tavio)
        return Finish("ULO_GetOption", outcome);
    QString value;
    // DevicePath is answered only while the instrument is present.
    if (std::strcmp(key, "DevicePath") == 0) {
        if (!tavio->IsPresent())
            return Fail("ULO_GetOption", ULO_ERR_DEVICE_NOT_CONNECTED,
                        QStringLiteral("Device with handle %1 is not connected").arg(handle));
        value = QString::fromStdString(tavio->Path());
    } else if (std::strcmp(key, "ULOT_DevicePath") == 0 && !tavio->Table().isEmpty()) {
        // The library knows which table carries a Tavio, and says so on the
        // Tavio's own handle too: two handles then name one table.
        const auto table = GantroBench::Instance().Table(tavio->Table());
        // Without the carrying table, or without the Tavio present, TableCall supplies the
        // failure: extensions not registered, not mounted, or the communication error.
        if (!table || !tavio->IsPresent())
            return TableCall(handle, key);
        value = table->Path();
    } else if (IsTableKey(key)) {
        // The handle is not a table's here, so TableCall always returns a failure code.
        return TableCall(handle, key);
    } else {
        // Every other key is the Tavio's own option. Its failures pass through Finish.
        outcome = tavio->GetOption(QString::fromUtf8(key), value);
        if (!outcome.Ok())
            return Finish("ULO_GetOption", outcome);
    }
    return CopyText(value.toStdString(), buffer, size);
}

ULO_Result UloStandIn::SetOption(ULO_Handle handle, const char* key, const char* value)
{
    if (!key || !value)
        return Fail("ULO_SetOption", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Missing key or value"));
    if (auto table = TableOf(handle); table && IsTableKey(key)) {
        if (const ULO_Result registered = TableCall(handle, "ULO_SetOption"); registered != ULO_OK)
            return registered;
        QString error;
        const ULO_Result code =
            table->SetOption(QString::fromUtf8(key + std::strlen(TablePrefix)), QString::fromUtf8(value), &error);
        return code == ULO_OK ? code : Fail("ULO_SetOption", code, error);
    }
    UloOutcome outcome;
    auto tavio = Find(handle, outcome);
    if (!tavio)
        return Finish("ULO_SetOption", outcome);
    // As in GetOption, a ULOT_ key on a Tavio handle always fails through TableCall.
    if (IsTableKey(key))
        return TableCall(handle, key);
    outcome = tavio->SetOption(QString::fromUtf8(key), QString::fromUtf8(value));
    // The operator learns of a mode change only after the Tavio accepted the option.
    if (outcome.Ok() && std::strcmp(key, "MeasurementMode") == 0)
        TavioBench::Instance().Operator().ModeSelected(tavio);
    return Finish("ULO_SetOption", outcome);
}

// Returns false for unknown keys. The ULOT_ keys are known only after RegisterTableExtensions.
// LastErrorText and LastErrorNumber need no lock because lastError is per thread.
bool UloStandIn::GlobalOption(const std::string& key, std::string& value)
{
    if (key == "LastErrorText") {
        value = lastError.text;
    } else if (key == "LastErrorNumber") {
        value = std::to_string(lastError.number);
    } else if (key == "SDKVersion") {
        value = SdkVersion;
    } else {
        std::lock_guard<std::mutex> lock(mutex);
        if (key == "OnMeasurementSuccessNoLedIndication")
            value = ledSuppressed ? "1" : "0";
        else if (key == "ULOT_SDKVersion" && tableExtensions)
            value = TableSdkVersion;
        else if (key == "ULOT_44022" && tableExtensions)
            value = tableOpening;
        else if (key != "ULOT_44015" || !tableExtensions)
            return false;
    }
    // ULOT_44015 gets through the chain above without a value, and only once the extensions are
    // registered. TableGlobalOption fills it in.
    if (key == "ULOT_44015")
        return TableGlobalOption(key, value);
    return true;
}

// The table that carries the Tavio whose path 44016 named last.
bool UloStandIn::TableGlobalOption(const std::string& key, std::string& value)
{
    (void)key;
    // The path is copied under the lock so that the lock is not held while the benches are asked
    // below.
    std::string spectroPath;
    {
        std::lock_guard<std::mutex> lock(mutex);
        spectroPath = pairedSpectroPath;
    }
    // The answer is empty when no table matches or when no path was set. If several tables match,
    // the last one in Tables() order wins.
    value.clear();
    for (const auto& table : GantroBench::Instance().Tables()) {
        const auto tavio = TavioBench::Instance().Instrument(GantroBench::Instance().MountedTavio(table->Id()));
        if (tavio && table->IsPresent() && !spectroPath.empty() && tavio->Path() == spectroPath)
            value = table->Path().toStdString();
    }
    return true;
}

ULO_Result UloStandIn::GetGlobalOption(const char* key, char* buffer, uint32_t* size)
{
    if (!key || !size)
        return Fail("ULO_GetGlobalOption", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Missing key or size"));
    std::string value;
    // Every key GlobalOption does not know, including ULOT_ keys before registration, fails with
    // INVALID_ARGUMENT.
    if (!GlobalOption(key, value))
        return Fail("ULO_GetGlobalOption", ULO_ERR_INVALID_ARGUMENT,
                    QStringLiteral("Unknown global option '%1'").arg(QString::fromUtf8(key)));
    return CopyText(value, buffer, size);
}

const char* UloStandIn::GetGlobalOptionD(const char* key)
{
    std::string value;
    // A null or unknown key stores a failure and returns a pointer to an empty string, never null.
    if (!key || !GlobalOption(key, value)) {
        Fail("ULO_GetGlobalOptionD", ULO_ERR_INVALID_ARGUMENT,
             QStringLiteral("Unknown global option '%1'").arg(QString::fromUtf8(key ? key : "")));
        value.clear();
    }
    // Copying into the per-thread string keeps the returned pointer valid after this function
    // returns.
    globalAnswer = value;
    return globalAnswer.c_str();
}

ULO_Result UloStandIn::SetGlobalOption(const char* key, const char* value)
{
    if (!key || !value)
        return Fail("ULO_SetGlobalOption", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Missing key or value"));
    const QString k = QString::fromUtf8(key);
    const QString v = QString::fromUtf8(value);
    auto invalidValue = [&] {
        return Fail("ULO_SetGlobalOption", ULO_ERR_INVALID_ARGUMENT,
                    QStringLiteral("Invalid value '%1' for global option '%2'").arg(v, k));
    };
    // Reset accepts only the value "All". Anything else is an invalid value.
    if (k == "Reset") {
        if (v != "All")
            return invalidValue();
        ResetAll();
        return ULO_OK;
    }
    if (k == "OnMeasurementSuccessNoLedIndication") {
        if (v != "0" && v != "1")
            return invalidValue();
        std::lock_guard<std::mutex> lock(mutex);
        ledSuppressed = v == "1";
        return ULO_OK;
    }
    // The extensions flag is read once under the lock. Each write below takes the lock again.
    bool extensions = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        extensions = tableExtensions;
    }
    if (extensions && k == "ULOT_44016") {
        std::lock_guard<std::mutex> lock(mutex);
        // Any value is accepted and stored as given. TableGlobalOption later compares it with each
        // mounted Tavio's path.
        pairedSpectroPath = value;
        return ULO_OK;
    }
    if (extensions && k == "ULOT_44022") {
        if (v != "0" && v != "1")
            return invalidValue();
        std::lock_guard<std::mutex> lock(mutex);
        tableOpening = value;
        return ULO_OK;
    }
    // Any other key, including ULOT_ keys before the extensions are registered, is unknown.
    return Fail("ULO_SetGlobalOption", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Unknown global option '%1'").arg(k));
}

// tableExtensions is not cleared here. lastError is reset only for the thread that asked for the
// reset.
void UloStandIn::ResetAll()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ledSuppressed = false;
        pairedSpectroPath.clear();
        tableOpening = "0";
    }
    lastError = LastError();
    for (const auto& table : GantroBench::Instance().Tables())
        table->ResetSession();
    for (const auto& tavio : TavioBench::Instance().Instruments())
        tavio->ResetSession();
    qCInfo(lcUloStandIn) << "reset";
}

// --- Measuring --------------------------------------------------------------

ULO_Result UloStandIn::Calibrate(ULO_Handle handle)
{
    // On a table the carriage decides what lies under the aperture.
    if (auto table = TableOf(handle)) {
        // On a table, a lost Tavio is refused before the table moves. After the table's
        // calibration succeeds, the Tavio is placed on the white tile. Both table and Tavio
        // handles then reach the Tavio's calibration through Act.
        if (UloOutcome lost; LostTavio(handle, lost))
            return Finish("ULO_Calibrate", lost);
        QString error;
        if (const ULO_Result code = table->Calibrate(&error); code != ULO_OK)
            return Fail("ULO_Calibrate", code, error);
        UloOutcome outcome;
        if (auto tavio = Find(handle, outcome))
            tavio->Place(TavioPlacement::WhiteTile);
    }
    return Act("ULO_Calibrate", handle, &SimulatedTavio::Calibrate);
}

ULO_Result UloStandIn::TriggerMeasurement(ULO_Handle handle)
{
    return Act("ULO_TriggerMeasurement", handle, &SimulatedTavio::TriggerMeasurement);
}

// The operator wait happens only once the Tavio is found. A failed lookup goes straight to Finish.
ULO_Result UloStandIn::Act(const char* call, ULO_Handle handle, UloOutcome (SimulatedTavio::*action)())
{
    UloOutcome outcome;
    if (auto tavio = Find(handle, outcome)) {
        LetOperatorSettle();
        outcome = ((*tavio).*action)();
    }
    return Finish(call, outcome);
}

ULO_Result UloStandIn::GetTriStimulus(ULO_Handle handle, float* values, uint32_t index)
{
    return ReadValues("ULO_GetTriStimulus", handle, values, index, &SimulatedTavio::TriStimulus);
}

ULO_Result UloStandIn::GetSpectrum(ULO_Handle handle, float* values, uint32_t index)
{
    return ReadValues("ULO_GetSpectrum", handle, values, index, &SimulatedTavio::Spectrum);
}

// Only measurement index 0 exists. On success, all delivered values are copied into values.
ULO_Result UloStandIn::ReadValues(const char* call, ULO_Handle handle, float* values, uint32_t index,
                                  UloOutcome (SimulatedTavio::*read)(std::vector<float>&) const)
{
    UloOutcome outcome;
    auto tavio = Find(handle, outcome);
    if (!tavio)
        return Finish(call, outcome);
    // The error text tells a missing buffer apart from a wrong index.
    if (!values || index != 0)
        return Fail(call, ULO_ERR_INVALID_ARGUMENT,
                    values ? QStringLiteral("No measurement with index %1").arg(index)
                           : QStringLiteral("Missing value buffer"));
    std::vector<float> delivered;
    outcome = ((*tavio).*read)(delivered);
    if (outcome.Ok())
        std::copy(delivered.begin(), delivered.end(), values);
    return Finish(call, outcome);
}

// --- Events -----------------------------------------------------------------

ULO_Result UloStandIn::RegisterDeviceEventHandler(ULO_DeviceEventHandler newHandler, void* newContext)
{
    {
        // Once this returns, the old handler is not running and never runs
        // again, so its owner may go. A handler may replace itself.
        std::unique_lock<std::mutex> delivering(deliveryMutex, std::defer_lock);
        // On the events thread, the delivery task already holds deliveryMutex while it calls the
        // handler, so locking it again would deadlock. Skipping the lock is what lets a handler
        // replace itself. On any other thread, locking waits for a delivery that is running to
        // end.
        if (!events->IsOwnThread())
            delivering.lock();
        // handlerMutex also guards handlerGeneration, which Deliver reads. Registering A with
        // context c again keeps the generation, so events already queued still reach A.
        // Registering B bumps it, so the events queued for A are dropped.
        std::lock_guard<std::mutex> lock(handlerMutex);
        // The same handler registered again keeps what is on its way to it.
        if (newHandler != handler || (newHandler ? newContext : nullptr) != context)
            ++handlerGeneration;
        handler = newHandler;
        // A null handler is stored with a null context, so registering null again compares equal.
        context = newHandler ? newContext : nullptr;
    }
    TavioHands& person = TavioBench::Instance().Operator();
    // The operator is told on every registration, including a null one.
    person.ProgramStoppedWaiting();
    if (!newHandler)
        return ULO_OK;
    // A table without its Tavio that the program listens to is waiting for one.
    GantroHands::Instance().ProgramListens();
    // The phase follows the LED-indication option at the moment of registration.
    bool emissionPhase = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        emissionPhase = ledSuppressed;
    }
    // Each open Tavio and the operator are told the program is waiting, once per registration.
    for (const auto& tavio : OpenInstruments()) {
        tavio->ProgramWaits();
        person.ProgramWaits(tavio, emissionPhase);
    }
    return ULO_OK;
}

// Called from the benches' sinks. The handler itself is only ever called from the events
// scheduler, never from the bench's thread.
void UloStandIn::Deliver(ULO_Handle handle, uint32_t event)
{
    qCDebug(lcUloStandIn) << "event" << event << "for handle" << handle;
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> lock(handlerMutex);
        generation = handlerGeneration;
    }
    // The generation is taken now. A registration that lands before the task runs makes this event
    // vanish.
    events->Schedule(0, [this, handle, event, generation] {
        std::lock_guard<std::mutex> delivering(deliveryMutex);
        ULO_DeviceEventHandler target = nullptr;
        void* targetContext = nullptr;
        {
            std::lock_guard<std::mutex> lock(handlerMutex);
            // A mismatch leaves target null, so the event is not delivered to anyone.
            if (generation == handlerGeneration) {
                target = handler;
                targetContext = context;
            }
        }
        if (target)
            target(handle, event, targetContext);
    });
}

// --- Private commands -------------------------------------------------------

ULO_Result UloStandIn::Private(ULO_Handle handle, uint32_t command, void* block)
{
    // Every block begins with its own size as a uint32_t, and each command requires exactly the
    // size of its struct.
    UloOutcome outcome;
    auto tavio = Find(handle, outcome);
    if (!tavio)
        return Finish("ULO_Private", outcome);
    if (!block)
        return Fail("ULO_Private", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Missing parameter block"));
    // The size is read before the switch, so every block, whatever the command, must start with
    // it.
    const uint32_t blockSize = *static_cast<const uint32_t*>(block);

    switch (command) {
    case ULO_PRIVATE_MEMORY_DESCRIPTOR: {
        auto* descriptor = static_cast<ULO_MemoryDescriptor*>(block);
        if (blockSize != sizeof(ULO_MemoryDescriptor))
            return Finish("ULO_Private", BlockSizeProblem(blockSize, sizeof(ULO_MemoryDescriptor)));
        return Finish("ULO_Private", tavio->MemoryDescriptor(*descriptor));
    }
    case ULO_PRIVATE_READ_MEMORY: {
        auto* request = static_cast<ULO_MemoryRequest*>(block);
        if (blockSize != sizeof(ULO_MemoryRequest))
            return Finish("ULO_Private", BlockSizeProblem(blockSize, sizeof(ULO_MemoryRequest)));
        // outLength is zeroed first, so any failure below leaves it at 0.
        request->outLength = 0;
        // A null buffer is allowed only when length is 0.
        if (!request->buffer && request->length > 0)
            return Fail("ULO_Private", ULO_ERR_BAD_BUFFER, QStringLiteral("Missing memory buffer"));
        QByteArray image;
        outcome = tavio->ReadMemory(image);
        if (outcome.Ok()) {
            // Copying stops at the shorter of the two: a 256-byte request on a 1024-byte image
            // copies 256.
            const uint32_t length = std::min<uint32_t>(request->length, uint32_t(image.size()));
            std::memcpy(request->buffer, image.constData(), length);
            request->outLength = length;
        }
        return Finish("ULO_Private", outcome);
    }
    case ULO_PRIVATE_WRITE_MEMORY: {
        auto* request = static_cast<ULO_MemoryRequest*>(block);
        if (blockSize != sizeof(ULO_MemoryRequest))
            return Finish("ULO_Private", BlockSizeProblem(blockSize, sizeof(ULO_MemoryRequest)));
        request->outLength = 0;
        if (!request->buffer)
            return Fail("ULO_Private", ULO_ERR_BAD_BUFFER, QStringLiteral("Missing memory buffer"));
        const QByteArray image(reinterpret_cast<const char*>(request->buffer), qsizetype(request->length));
        uint32_t written = 0;
        outcome = tavio->WriteMemory(image, written);
        // written is reported even when WriteMemory fails.
        request->outLength = written;
        return Finish("ULO_Private", outcome);
    }
    case ULO_PRIVATE_RAW_MEASUREMENT: {
        auto* raw = static_cast<ULO_RawMeasurement*>(block);
        if (blockSize != sizeof(ULO_RawMeasurement))
            return Finish("ULO_Private", BlockSizeProblem(blockSize, sizeof(ULO_RawMeasurement)));
        // kind is read through a pointer, so a missing pointer is refused before it is
        // dereferenced.
        if (!raw->kind)
            return Fail("ULO_Private", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Missing measurement kind"));
        // Kind 1 reads integer sensor samples, kind 10 reads float ruler positions, and every
        // other kind is refused below.
        if (*raw->kind == 1)
            return Finish("ULO_Private", RawReading(raw->sampleCapacity, raw->samples, raw->sampleCount,
                                                    [&](std::vector<int32_t>& samples) {
                                                        return tavio->SensorSamples(raw->integrationTime, samples);
                                                    }));
        if (*raw->kind == 10)
            return Finish("ULO_Private", RawReading(raw->positionCapacity, raw->positions, raw->positionCount,
                                                    [&](std::vector<float>& positions) {
                                                        return tavio->RulerPositions(raw->integrationTime, positions);
                                                    }));
        return Fail("ULO_Private", ULO_ERR_INVALID_ARGUMENT,
                    QStringLiteral("Unknown raw measurement kind %1").arg(*raw->kind));
    }
    default:
        return Fail("ULO_Private", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Unknown private command %1").arg(command));
    }
}

// --- Gantro extension -------------------------------------------------------

ULO_Result UloStandIn::RegisterTableExtensions()
{
    // Nothing in this file clears the flag again, not even a Reset.
    std::lock_guard<std::mutex> lock(mutex);
    tableExtensions = true;
    return ULO_OK;
}

ULO_Result UloStandIn::SetPosition(ULO_Handle handle, float x, float y)
{
    // For a handle that is not a table's, TableCall never returns ULO_OK, so its failure code is
    // the answer.
    auto table = TableOf(handle);
    if (!table)
        return TableCall(handle, "ULO_SetPosition");
    // For a table handle, this only checks that the extensions are registered.
    if (const ULO_Result registered = TableCall(handle, "ULO_SetPosition"); registered != ULO_OK)
        return registered;
    QString error;
    const ULO_Result code = table->SetPosition(x, y, &error);
    return code == ULO_OK ? code : Fail("ULO_SetPosition", code, error);
}

ULO_Result UloStandIn::GetPosition(ULO_Handle handle, float* x, float* y)
{
    auto table = TableOf(handle);
    if (!table)
        return TableCall(handle, "ULO_GetPosition");
    if (const ULO_Result registered = TableCall(handle, "ULO_GetPosition"); registered != ULO_OK)
        return registered;
    QString error;
    const ULO_Result code = table->GetPosition(x, y, &error);
    return code == ULO_OK ? code : Fail("ULO_GetPosition", code, error);
}

ULO_Result UloStandIn::Scan(ULO_Handle handle, float startX, float startY, float endX, float endY)
{
    auto table = TableOf(handle);
    if (!table)
        return TableCall(handle, "ULO_Scan");
    if (const ULO_Result registered = TableCall(handle, "ULO_Scan"); registered != ULO_OK)
        return registered;
    // A scan, unlike the other moves, also refuses when the table's Tavio session was lost.
    if (UloOutcome lost; LostTavio(handle, lost))
        return Finish("ULO_Scan", lost);
    QString error;
    const ULO_Result code = table->Scan({startX, startY}, {endX, endY}, &error);
    return code == ULO_OK ? code : Fail("ULO_Scan", code, error);
}

ULO_Result UloStandIn::MoveToHomePosition(ULO_Handle handle)
{
    auto table = TableOf(handle);
    if (!table)
        return TableCall(handle, "ULO_MoveToHomePosition");
    if (const ULO_Result registered = TableCall(handle, "ULO_MoveToHomePosition"); registered != ULO_OK)
        return registered;
    QString error;
    const ULO_Result code = table->MoveHome(&error);
    return code == ULO_OK ? code : Fail("ULO_MoveToHomePosition", code, error);
}

// Returns ULO_OK only when the extensions are registered and the handle is a table's. Otherwise
// the failure follows the case: no extensions gives INVALID_ARGUMENT, an unknown or absent Tavio
// gives Find's code, an unmounted Tavio gives NOT_MOUNTED_ON_TABLE, and a mounted Tavio gives
// COMMUNICATION.
ULO_Result UloStandIn::TableCall(ULO_Handle handle, const char* function)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!tableExtensions)
            return Fail(function, ULO_ERR_INVALID_ARGUMENT,
                        QStringLiteral("%1: the table extensions are not registered").arg(QString::fromUtf8(function)));
    }
    // A table's handle: the extensions are all it needs here.
    if (TableOf(handle))
        return ULO_OK;
    UloOutcome outcome;
    auto tavio = Find(handle, outcome);
    if (!tavio)
        return Finish(function, outcome);
    if (tavio->Table().isEmpty())
        return Fail(function, ULO_ERR_NOT_MOUNTED_ON_TABLE,
                    QStringLiteral("Device %1 is not mounted on a Gantro").arg(tavio->Identity().serialNumber));
    return Fail(function, ULO_ERR_COMMUNICATION,
                QStringLiteral("%1: the table is driven through the Gantro's own handle").arg(QString::fromUtf8(function)));
}

ULO_Result UloStandIn::TablePrivate(ULO_Handle handle, uint32_t command, void* block)
{
    if (const ULO_Result code = TableCall(handle, "ULOT_Private"); code != ULO_OK)
        return code;
    // Storing a white base is the only table private command known here.
    if (command == ULOT_PRIVATE_STORE_WHITE_BASE) {
        if (!block)
            return Fail("ULOT_Private", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("Missing parameter block"));
        const auto* base = static_cast<const ULOT_WhiteBaseBlock*>(block);
        if (base->size != sizeof(ULOT_WhiteBaseBlock))
            return Finish("ULOT_Private", BlockSizeProblem(base->size, sizeof(ULOT_WhiteBaseBlock)));
        // The count must lie between 1 and ULO_MAX_SPECTRUM_VALUES.
        if (base->count == 0 || base->count > ULO_MAX_SPECTRUM_VALUES)
            return Fail("ULOT_Private", ULO_ERR_INVALID_ARGUMENT,
                        QStringLiteral("White base of %1 values").arg(base->count));
        const std::vector<float> values(base->values, base->values + base->count);
        // The table refuses what no white reference can reflect.
        if (!std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v) && v > 0.0f && v <= 2.0f; }))
            return Fail("ULOT_Private", ULO_ERR_INVALID_ARGUMENT, QStringLiteral("White base with impossible values"));
        // TableCall returned ULO_OK above, which it does only for a table handle, so table is
        // found here. The store is stamped with the current epoch seconds.
        auto table = TableOf(handle);
        QString error;
        if (const ULO_Result code = table->StoreWhiteBase(values, QDateTime::currentSecsSinceEpoch(), &error);
            code != ULO_OK)
            return Fail("ULOT_Private", code, error);
        return ULO_OK;
    }
    // Any other private command is unknown here: none may pass as done.
    return Fail("ULOT_Private", ULO_ERR_INVALID_ARGUMENT,
                QStringLiteral("Unknown private table command %1").arg(command));
}

} // namespace Bench
} // namespace Kalvex

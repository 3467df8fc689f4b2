/*
 * Wraps the library calls that a Tavio test makes on its suite's instrument: reading and writing
 * options, checking the connection and receiving device events. Every call goes through Handle(),
 * which is the owning UloSuite's DeviceHandle, or 0 when the test has no such suite. IsConnected()
 * and DeviceEventHandler() both set the suite's left flag. Once either sees the instrument go
 * away, the rest of the run treats it as gone. DeviceEvent() hears nothing until
 * ListenToDeviceEvents() has registered the handler.
 */
#include "UloSingleTest.h"

#include "CheckerException.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"

#include <QWidget>

#include <vector>

using Ombrix::DeviceDriver::Ulo::UloLibrary;

namespace {
// Connection status bit of an open session with the instrument.
constexpr uint32_t kSessionOpenBit = 2;
} // namespace

// Tries a 1024-byte buffer first. On ULO_ERR_BAD_BUFFER it asks, with a null buffer, for the size
// needed and retries with that size plus 256 bytes; a reported 3000 gives a 3256-byte buffer. Any
// other failure, or a failed retry, gives an empty string. The zero-filled buffer makes the text
// end at its first zero byte.
QString UloDeviceOption(ULO_Handle handle, const QString& key)
{
    UloLibrary& ulo = UloLibrary::Instance();
    const QByteArray k = key.toUtf8();
    std::vector<char> buffer(1024, '\0');
    uint32_t size = uint32_t(buffer.size());
    ULO_Result code = ulo.GetOption(handle, k.constData(), buffer.data(), &size);
    if (code == ULO_ERR_BAD_BUFFER) {
        size = 0;
        ulo.GetOption(handle, k.constData(), nullptr, &size);
        buffer.assign(size_t(size) + 256, '\0');
        size = uint32_t(buffer.size());
        code = ulo.GetOption(handle, k.constData(), buffer.data(), &size);
    }
    return code == ULO_OK ? QString::fromUtf8(buffer.data()) : QString();
}

// A null list gives an empty vector, whatever count says.
std::vector<ULO_Handle> UloDeviceHandles()
{
    const ULO_Handle* handles = nullptr;
    uint32_t count = 0;
    UloLibrary::Instance().GetDevices(&handles, &count);
    return std::vector<ULO_Handle>(handles, handles + (handles ? count : 0));
}

UloSingleTest::UloSingleTest(const QString& name, const QString& developerName, TestSuite* suite)
    : SingleTest(name, developerName, suite)
{
}

UloSuite* UloSingleTest::OwnerSuite()
{
    // Null when the test's suite is not a UloSuite. Handle(), IsConnected() and HasLeft() all
    // allow for that.
    return qobject_cast<UloSuite*>(suite);
}

bool UloSingleTest::JudgeEach(const std::vector<Measured>& measured)
{
    // Judge is called before the &&, so it runs for every entry even after a failure. An empty
    // list gives true.
    bool passed = true;
    for (const Measured& m : measured)
        passed = Judge(m.name, m.value, m.limit, m.unit) && passed;
    return passed;
}

ULO_Handle UloSingleTest::Handle()
{
    UloSuite* owner = OwnerSuite();
    // 0 means no device. RequireOpenDevice() and UloSuite::CloseDevice() both test for it.
    return owner ? owner->DeviceHandle : 0;
}

void UloSingleTest::RequireOpenDevice()
{
    if (Handle() == 0)
        throw CheckerException(std::string("Device not opened in previous test"));
}

QString UloSingleTest::GetOption(const QString& key)
{
    return UloDeviceOption(Handle(), key);
}

QString UloSingleTest::GetOptionById(int number, int bufferSize)
{
    // Unlike GetOption() there is no second try, so an answer that does not fit bufferSize gives
    // an empty string. A bufferSize below 1 is raised to 1.
    const QByteArray key = Ombrix::DeviceDriver::Ulo::NumericOptionKey(number).toUtf8();
    std::vector<char> buffer(size_t(qMax(bufferSize, 1)), '\0');
    uint32_t size = uint32_t(buffer.size());
    if (UloLibrary::Instance().GetOption(Handle(), key.constData(), buffer.data(), &size) != ULO_OK)
        return QString();
    // A full answer with no terminator is cut at the last byte. With bufferSize 1 the result is
    // always empty.
    buffer.back() = '\0';
    return QString::fromUtf8(buffer.data());
}

ULO_Result UloSingleTest::SetOption(const QString& key, const QString& value)
{
    return UloLibrary::Instance().SetOption(Handle(), key.toUtf8().constData(), value.toUtf8().constData());
}

// Checks in order: a departure already recorded; an opened session whose open bit is now clear,
// which is recorded as a departure; then the status bits. A test without a UloSuite skips the
// first two checks.
bool UloSingleTest::IsConnected()
{
    UloSuite* owner = OwnerSuite();
    if (owner && owner->HasLeft())
        return false;
    const uint32_t status = UloLibrary::Instance().GetConnectionStatus(Handle());
    // An instrument that was opened and now shows no open session went away
    // and came back (or was moved onto a table): nothing it does now
    // belongs to this run.
    if (owner && owner->WasOpened() && (status & kSessionOpenBit) == 0) {
        owner->MarkLeft();
        return false;
    }
    // Either of the two lowest status bits is enough, and kSessionOpenBit is one of them. So an
    // instrument that has not been opened yet can count as connected.
    return (status & 3) != 0;
}

bool UloSingleTest::HasLeft()
{
    UloSuite* owner = OwnerSuite();
    return owner && owner->HasLeft();
}

bool UloSingleTest::LibraryFailure()
{
    // The failure shows in the result. The library's last error detail goes only to the developer
    // log; the user text gets nothing added.
    AppendResult(false);
    AppendLog(QString(), " (" + Ombrix::DeviceDriver::Ulo::LastErrorDetail() + ")");
    return false;
}

void UloSingleTest::ListenToDeviceEvents()
{
    // The registration names no handle, so events of any instrument reach DeviceEventHandler(),
    // which filters them by this suite's handle.
    UloLibrary::Instance().RegisterDeviceEventHandler(&UloSingleTest::DeviceEventHandler, this);
}

void UloSingleTest::StopListeningToDeviceEvents()
{
    UloLibrary::Instance().RegisterDeviceEventHandler(nullptr, nullptr);
}

void UloSingleTest::DeviceEvent(uint32_t) {}

// Drops events when there is no context, no UloSuite, or a different handle, and passes the rest
// to the virtual DeviceEvent().
void ULO_CALL UloSingleTest::DeviceEventHandler(ULO_Handle handle, uint32_t event, void* context)
{
    auto* test = static_cast<UloSingleTest*>(context);
    if (!test || !test->OwnerSuite() || handle != test->OwnerSuite()->DeviceHandle)
        return;
    // Remembered before the test hears of it: a later "attached" must not
    // make the run forget that its session is gone.
    if (event == ULO_EVENT_DISCONNECTED)
        test->OwnerSuite()->MarkLeft();
    test->DeviceEvent(event);
}

SingleTest::InstrumentLook UloSingleTest::Instrument()
{
    // The first check reports the instrument gone whenever IsConnected() is false. The second does
    // so only once a departure has been recorded.
    return {[this] { return !IsConnected(); }, [this] { return HasLeft(); }};
}

QWidget* UloSingleTest::DialogParent()
{
    // Null when the parent object is not a QWidget.
    return qobject_cast<QWidget*>(ParentWidget());
}

/*
 * Gives Tavio and table tests their library calls on the owner suite's device handle: option reads
 * and writes, connection state, the device-event callback and an abortable pause. Every call goes
 * through the UloLibrary singleton, and handle 0 means there is no UloSuite or no open device.
 * Abort and PauseUnlessAborted share pauseMutex and pauseEnded, so an abort wakes a pause before
 * its time runs out.
 */
#include "UloSingleTest.h"

#include "CheckerException.h"
#include "Clock.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <vector>

using Ombrix::DeviceDriver::Ulo::UloLibrary;

// Tries a 1024-byte buffer first. On ULO_ERR_BAD_BUFFER it asks for the size with a null buffer
// and retries with that size plus 256 bytes. Any other failure gives an empty string.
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

UloSingleTest::UloSingleTest(const QString& name, const QString& developerName, TestSuite* suite)
    : SingleTest(name, developerName, suite)
{
}

UloSuite* UloSingleTest::OwnerSuite()
{
    return qobject_cast<UloSuite*>(suite);
}

ULO_Handle UloSingleTest::Handle()
{
    UloSuite* owner = OwnerSuite();
    // A suite that is not a UloSuite yields handle 0.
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
    const QByteArray key = Ombrix::DeviceDriver::Ulo::NumericOptionKey(number).toUtf8();
    // Uses one fixed buffer with no retry; a bufferSize below 1 is raised to 1.
    std::vector<char> buffer(size_t(qMax(bufferSize, 1)), '\0');
    uint32_t size = uint32_t(buffer.size());
    if (UloLibrary::Instance().GetOption(Handle(), key.constData(), buffer.data(), &size) != ULO_OK)
        return QString();
    // Forcing the last byte to a terminator keeps a completely filled buffer a finite string.
    buffer.back() = '\0';
    return QString::fromUtf8(buffer.data());
}

ULO_Result UloSingleTest::SetOption(const QString& key, const QString& value)
{
    return UloLibrary::Instance().SetOption(Handle(), key.toUtf8().constData(), value.toUtf8().constData());
}

bool UloSingleTest::IsConnected()
{
    // The device counts as connected when either of the two low status bits is set.
    return (UloLibrary::Instance().GetConnectionStatus(Handle()) & 3) != 0;
}

bool UloSingleTest::LibraryFailure()
{
    // Records a failed result and appends the library's last error detail to the log. It returns
    // false so a caller can return its value directly.
    AppendResult(false);
    AppendLog(QString(), " (" + Ombrix::DeviceDriver::Ulo::LastErrorDetail() + ")");
    return false;
}

void UloSingleTest::ListenToDeviceEvents()
{
    UloLibrary::Instance().RegisterDeviceEventHandler(&UloSingleTest::DeviceEventHandler, this);
}

void UloSingleTest::StopListeningToDeviceEvents()
{
    // Null handler and context end event delivery to this test.
    UloLibrary::Instance().RegisterDeviceEventHandler(nullptr, nullptr);
}

void UloSingleTest::DeviceEvent(uint32_t) {}

void ULO_CALL UloSingleTest::DeviceEventHandler(ULO_Handle handle, uint32_t event, void* context)
{
    auto* test = static_cast<UloSingleTest*>(context);
    // Events for another handle, or those arriving when the test has no UloSuite, are dropped.
    if (!test || !test->OwnerSuite() || handle != test->OwnerSuite()->DeviceHandle)
        return;
    test->DeviceEvent(event);
}

QWidget* UloSingleTest::DialogParent()
{
    return qobject_cast<QWidget*>(ParentWidget());
}

void UloSingleTest::MoveToDialogThread(QObject* helper)
{
    QObject* parent = ParentWidget();
    // The helper moves to the parent widget's thread, or to the application object's thread when
    // there is no parent, so its widgets are made there.
    helper->moveToThread(parent ? parent->thread() : QCoreApplication::instance()->thread());
}

void UloSingleTest::Abort()
{
    SingleTest::Abort();
    // Taking pauseMutex before waking means a pausing thread is either still before its aborted
    // check or already waiting, so it sees the wake.
    QMutexLocker lock(&pauseMutex);
    pauseEnded.wakeAll();
}

bool UloSingleTest::PauseUnlessAborted(qint64 ms)
{
    // The end time is fixed once, so an early wake resumes with only the remaining time. The
    // result is true when the full time passed and false when aborted.
    const qint64 end = Kalvex::Clock::Milliseconds() + ms;
    QMutexLocker lock(&pauseMutex);
    while (!aborted) {
        const qint64 left = end - Kalvex::Clock::Milliseconds();
        if (left <= 0)
            return true;
        Kalvex::Clock::Wait(pauseEnded, pauseMutex, left);
    }
    return false;
}

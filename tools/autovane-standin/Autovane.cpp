// The entry points of the stand-in update library.

#include "AutovaneInterface.h"
#include "UpdateProbe.h"

#include <QCoreApplication>
#include <QThread>


namespace {

// Reads the record as far as this library knows it; an older, shorter
// record is refused rather than read past its end.
bool Usable(const AutovaneParameters* parameters)
{
    return parameters && parameters->size >= offsetof(AutovaneParameters, reserved4) && parameters->address;
}

} // namespace

extern "C" {

Q_DECL_EXPORT int AutovaneInitialize(const AutovaneParameters* parameters)
{
    return Usable(parameters) ? AUTOVANE_OK : AUTOVANE_BAD_PARAMETERS;
}

Q_DECL_EXPORT int AutovaneCheckForUpdates(int notify, const AutovaneParameters* parameters)
{
    if (!Usable(parameters) || !QCoreApplication::instance())
        return AUTOVANE_BAD_PARAMETERS;
    // The record is the caller's; take what the check needs now.
    const QByteArray address(parameters->address);
    const quintptr window = parameters->window;
    // No address: no service is set up, so nobody is contacted; only the
    // person who asked hears why there is no answer.
    if (address.isEmpty() && !notify)
        return AUTOVANE_OK;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [address, notify, window] {
        (new UpdateProbe(address, notify != 0, window))->Start();
    }, QThread::currentThread() == QCoreApplication::instance()->thread() ? Qt::DirectConnection
                                                                          : Qt::QueuedConnection);
    return AUTOVANE_OK;
}

} // extern "C"

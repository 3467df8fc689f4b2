/*
 * Gives every Lumeno test the suite's instrument and tells a failure of a departed instrument from
 * any other. Device() copies the suite's pointer or throws, StillConnected() asks the suite, and
 * OnInstrument() consults it only after a toolkit call has thrown.
 */
#include "Lumeno2SingleTest.h"

#include "CheckerException.h"
#include "Lumeno2Suite.h"

#include <QWidget>

Lumeno2SingleTest::Lumeno2SingleTest(const QString& name, const QString& developerName, TestSuite* suite)
    : SingleTest(name, developerName, suite)
{
}

Lumeno2Suite* Lumeno2SingleTest::OwnerSuite()
{
    return qobject_cast<Lumeno2Suite*>(suite);
}

std::shared_ptr<Lumeno2> Lumeno2SingleTest::Device()
{
    Lumeno2Suite* owner = OwnerSuite();
    // No Lumeno2 suite, or an empty pointer before BuildTests() or after CloseDevice(), both end
    // in the throw below.
    std::shared_ptr<Lumeno2> device = owner ? owner->Device() : nullptr;
    if (!device)
        throw CheckerException(std::string("Device not opened in previous test"));
    return device;
}

bool Lumeno2SingleTest::StillConnected()
{
    Lumeno2Suite* owner = OwnerSuite();
    // With no Lumeno2 suite to ask, the instrument counts as connected.
    return !owner || owner->StillConnected();
}

SingleTest::InstrumentLook Lumeno2SingleTest::Instrument()
{
    return {[this] { return !StillConnected(); }};
}

bool Lumeno2SingleTest::OnInstrument(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CheckerException& failure) {
        // A failure while the instrument is still present is rethrown unchanged for the runner.
        if (StillConnected())
            throw;
        return Departed(QString::fromStdString(failure.what()));
    }
    return true;
}

bool Lumeno2SingleTest::Departed(const QString& detail)
{
    AppendResult(false);
    AppendLog(" (" + tr("The Lumeno was disconnected") + ")",
              detail.isEmpty() ? QString(" (The Lumeno was disconnected)")
                               : QString(" (The Lumeno was disconnected: %1)").arg(detail));
    return false;
}

QWidget* Lumeno2SingleTest::DialogParent()
{
    return qobject_cast<QWidget*>(ParentWidget());
}

#include "RolvoTestCarriage.h"

#include "RolvoLibrary.h"

#include <cmath>

using Ombrix::DeviceDriver::Rolvo::RolvoLibrary;

RolvoTestCarriage::RolvoTestCarriage(TestSuite* suite) : RolvoSingleTest(tr("Carriage test"), "Carriage test", suite)
{
}

QString RolvoTestCarriage::GetTip()
{
    return TipOr(tr("Take every sheet out of the Rolvo and make sure nothing blocks its carriage."));
}

void RolvoTestCarriage::BuildSteps()
{
    RequireOpenDevice();
    AddStep(&RolvoTestCarriage::MoveHome);
}

bool RolvoTestCarriage::AtHome(double millimetres)
{
    return std::isfinite(millimetres) && std::fabs(millimetres) <= kHomeTolerance;
}

bool RolvoTestCarriage::MoveHome()
{
    AppendLog(tr("Move home"), "Move home");
    // Where the carriage started tells support staff how far it travelled,
    // also when the test passes.
    const QString from = Option("CarriagePosition");
    const QByteArray device = Device();
    const ROLVO_Result code = RolvoLibrary::Instance().MoveHome(device.constData());
    AppendLog(QString(), QString(" (from '%1' mm)").arg(from));
    if (code != ROLVO_OK)
        return LibraryFailure(code);
    ROLVO_Result read = ROLVO_OK;
    const QString text = Option("CarriagePosition", &read);
    if (read != ROLVO_OK)
        return LibraryFailure(read);
    bool number = false;
    const double position = text.toDouble(&number);
    const bool home = number && AtHome(position);
    AppendResult(home);
    if (!home)
        AppendLog(" (" + tr("The carriage did not reach its home position") + ")",
                  QString(" (carriage at '%1' mm, at most %2 mm from home)").arg(text).arg(kHomeTolerance));
    return home;
}

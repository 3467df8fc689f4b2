#include "RolvoTestCarriage.h"

#include "RolvoLibrary.h"

using Ombrix::DeviceDriver::Rolvo::RolvoLibrary;

namespace {
// How far from home (millimetres) the carriage may report itself after a
// move home, either way, the ends included.
const Kalvex::Limit kHome = Kalvex::Limit::Within(-0.5, 0.5);
} // namespace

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

bool RolvoTestCarriage::ReachedHome(const QString& reported)
{
    bool number = false;
    const double position = reported.toDouble(&number);
    return number && Judge("Carriage home position", position, kHome, "mm");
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
    const bool home = ReachedHome(text);
    AppendResult(home);
    if (!home)
        AppendLog(" (" + tr("The carriage did not reach its home position") + ")",
                  QString(" (carriage at '%1' mm, at most %2 mm from home)").arg(text).arg(*kHome.high));
    return home;
}

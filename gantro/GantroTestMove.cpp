#include "GantroTestMove.h"

#include "GantroTable.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"
#include "UloResultDisposer.h"

#include <QStringList>

using namespace Ombrix::DeviceDriver::Ulo;

namespace {

constexpr int Opening = 44022;

// How far the carriage may land from a target in each axis (mm), the ends
// excluded.
const Kalvex::Limit kPositionDeviation = Kalvex::Limit::Between(-1.0, 1.0);

struct Target
{
    float x;
    float y;
};

// Spread over the table's reach, the first on the calibration point.
constexpr Target Targets[] = {
    {110.2f, 120.0f}, {150.0f, 130.0f}, {-140.0f, 130.0f}, {-140.0f, 330.0f}, {150.0f, 330.0f},
};

} // namespace

GantroTestMove::GantroTestMove(TestSuite* suite)
    : GantroMovingTest(tr("Gantro mechanic", "test suite name"), "Gantro mechanic", suite)
{
}

void GantroTestMove::BuildSteps()
{
    AddStep(&GantroTestMove::Reopen);
    AddStep(&GantroTestMove::HomePosition);
    AddStep(&GantroTestMove::Move);
    AddStep(&GantroTestMove::Position);
    AddStep(&GantroTestMove::ElectrostaticFoil);
}

void GantroTestMove::Cleanup()
{
    SetOption("ULOT_EnableElectrostaticFoil", "0");
    Park();
}

bool GantroTestMove::Reopen()
{
    AppendLog(tr("Reopen"), "Reopen test");
    UloLibrary& ulo = UloLibrary::Instance();
    UloResultDisposer disposer(this, true);
    if (!MayGoOn(disposer))
        return false;
    SetGlobalOption(NumericOptionKey(Opening), "1");
    ulo.CloseDevice(Handle());
    const ULO_Result opened = ulo.OpenDevice(Handle());
    SetGlobalOption(NumericOptionKey(Opening), "0");
    Returned(disposer, "ULO_OpenDevice", opened);
    return disposer.Ok();
}

bool GantroTestMove::HomePosition()
{
    AppendLog(tr("Home position test"), "Home position test");
    UloResultDisposer disposer(this, true);
    Call(disposer, "ULO_MoveToHomePosition", [this] { return UloLibrary::Instance().MoveToHomePosition(Handle()); });
    return disposer.Ok();
}

bool GantroTestMove::Move()
{
    AppendLog(tr("Move test"), "Move test");
    UloResultDisposer disposer(this, true);
    MoveTo(disposer, Gantro::CalibrationX, Gantro::CalibrationY);
    return disposer.Ok();
}

bool GantroTestMove::Position()
{
    AppendLog(tr("Position test"), "Position test");
    UloResultDisposer disposer(this, true);
    QStringList records;
    bool within = true;
    // A failed target leaves the others to try; Stop or a lost instrument
    // fails every call that would follow, without making it.
    for (int index = 0; index < int(std::size(Targets)); ++index) {
        const Target& target = Targets[index];
        if (!MoveTo(disposer, target.x, target.y))
            continue;
        // Kept when the library fills nothing in, so that such a read-back
        // shows as a large deviation instead of passing.
        float x = 10.0f;
        float y = 0.0f;
        if (!Call(disposer, "ULO_GetPosition", [&] { return UloLibrary::Instance().GetPosition(Handle(), &x, &y); }))
            continue;
        const float dx = target.x - x;
        const float dy = target.y - y;
        records << QString("%1:%2/%3").arg(index).arg(double(dx), 0, 'f', 1).arg(double(dy), 0, 'f', 1);
        // Both axes are judged, so that the record holds each.
        const QString at =
            QString(" at (%1, %2)").arg(double(target.x), 0, 'g', 6).arg(double(target.y), 0, 'g', 6);
        const bool xWithin = Judge("X deviation" + at, dx, kPositionDeviation, "mm");
        const bool yWithin = Judge("Y deviation" + at, dy, kPositionDeviation, "mm");
        if (!xWithin || !yWithin)
            within = false;
    }
    if (!records.isEmpty())
        disposer.AppendDeveloperDetail(records.join(", "));
    if (!within)
        disposer.MarkFailed();
    return disposer.Ok();
}

bool GantroTestMove::ElectrostaticFoil()
{
    AppendLog(tr("Electrostatic foil test"), "Electrostatic foil test");
    UloResultDisposer disposer(this, true);
    Call(disposer, "ULO_SetOption", [this] { return SetOption("ULOT_EnableElectrostaticFoil", "1"); });
    return disposer.Ok();
}

#include "RolvoHands.h"

#include "InstrumentActions.h"
#include "RolvoBench.h"
#include "ScreenProbe.h"

namespace Kalvex {
namespace Bench {

RolvoHands& RolvoHands::Instance()
{
    static RolvoHands* hands = new RolvoHands; // process-long, as the responder expects
    return *hands;
}

RolvoHands::RolvoHands() : ReactingHands(QStringLiteral("Rolvo hands")) {}

QStringList RolvoHands::ScreenTargets() const
{
    return {InsertPicture, RemovePicture};
}

void RolvoHands::TargetSeen(const QPoint& global)
{
    QString picture;
    QLabel* label = ScreenProbe::PictureAt(global, &picture);
    if (!Enabled() || !label || (followed == label && followedPicture == picture))
        return;
    followed = label;
    followedPicture = picture;
    const bool insert = picture == InsertPicture;
    if (!insert && picture != RemovePicture)
        return;
    React([this, insert] {
        for (const auto& reader : RolvoBench::Instance().Readers()) {
            if (!reader->IsOpen())
                continue;
            insert ? reader->InsertChart() : reader->RemoveChart();
            Did((insert ? QStringLiteral("inserted the chart into %1") : QStringLiteral("removed the chart from %1"))
                    .arg(reader->Id()));
        }
    });
}

namespace {

// What tools do to the bench's Rolvos by name: the fault switches and the
// person's hands at the feeder.
class RolvoActions : public InstrumentActions
{
public:
    bool Knows(const QString& benchId) const override { return RolvoBench::Instance().Reader(benchId) != nullptr; }

    QStringList FaultNames() const override
    {
        QStringList names;
        for (RolvoFault fault : SimulatedRolvo::AllFaults())
            names << SimulatedRolvo::FaultName(fault);
        return names;
    }

    bool SetFault(const QString& benchId, const QString& name, bool on) override
    {
        const auto reader = RolvoBench::Instance().Reader(benchId);
        for (RolvoFault fault : SimulatedRolvo::AllFaults()) {
            if (reader && SimulatedRolvo::FaultName(fault) == name) {
                reader->SetFault(fault, on);
                return true;
            }
        }
        return false;
    }

    bool Perform(const QString& benchId, const OperatorAction& action) override
    {
        const auto reader = RolvoBench::Instance().Reader(benchId);
        if (!reader)
            return false;
        if (action.verb == "insertChart")
            reader->InsertChart();
        else if (action.verb == "removeChart")
            reader->RemoveChart();
        else
            return false;
        return true;
    }

    void SetAutomaticOperator(bool enabled) override { RolvoHands::Instance().SetEnabled(enabled); }
};

const bool registered = [] {
    RegisterInstrumentActions(std::make_shared<RolvoActions>());
    RolvoHands::Instance(); // registers itself with the responder
    return true;
}();

} // namespace

} // namespace Bench
} // namespace Kalvex

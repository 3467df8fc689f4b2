#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Kalvex {
namespace Bench {

// A physical action of the person at an instrument, by name, as tools such
// as the scenario player give it.
struct OperatorAction
{
    QString verb;           // e.g. "press", "turn", "placeOnTile"
    double amount = 0;      // "slide": metres; "turn": dial position
    qint64 durationMs = -1; // "slide": how long it takes (clock ms); < 0: the usual speed
    QString target;         // e.g. the table to mount on
};

// What tools can do to one family's simulated instruments, by bench id.
// Each family's bench module registers one from a static initialiser;
// plugging, unplugging and mounting stay the virtual bus's business.
class InstrumentActions
{
public:
    virtual ~InstrumentActions();

    // Whether the instrument with this bench id is one of this family's.
    virtual bool Knows(const QString& benchId) const = 0;
    // The names of the family's fault switches, as bench and scenario files give them.
    virtual QStringList FaultNames() const = 0;
    // False for an unknown instrument or fault.
    virtual bool SetFault(const QString& benchId, const QString& fault, bool on) = 0;
    // False when the family's instruments have no such action.
    virtual bool Perform(const QString& benchId, const OperatorAction& action) = 0;
    // Switches the family's automatic operator on or off.
    virtual void SetAutomaticOperator(bool enabled) = 0;
};

void RegisterInstrumentActions(std::shared_ptr<InstrumentActions> actions);
std::vector<std::shared_ptr<InstrumentActions>> RegisteredInstrumentActions();
// The family that simulates this instrument; null for none.
std::shared_ptr<InstrumentActions> InstrumentActionsFor(const QString& benchId);

// Loads the bench's instrument modules (libKalvexBench<Name>.so) beside
// the bench library, once; they register their panel controls and actions.
// A stand-in instrument library that links one later shares it.
void LoadInstrumentModules();

} // namespace Bench
} // namespace Kalvex

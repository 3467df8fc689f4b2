#include "InstrumentFamilies.h"

#include <QHash>
#include <QMutex>

#include <map>

namespace Kalvex {

namespace {

struct Registry
{
    QMutex mutex; //!< Protects both maps.
    std::map<Family, FamilyModule> families;
    QHash<QString, FamilyModule::SuiteFactory> serviceSuites;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

const std::vector<Family>& InstrumentFamilies::All()
{
    static const std::vector<Family> all{Family::Tavio, Family::Gantro, Family::Rolvo,
                                         Family::Dialto, Family::Lumeno2};
    return all;
}

QString InstrumentFamilies::Name(Family family)
{
    switch (family) {
    case Family::Tavio: return QStringLiteral("Tavio");
    case Family::Gantro: return QStringLiteral("Gantro");
    case Family::Rolvo: return QStringLiteral("Rolvo");
    case Family::Dialto: return QStringLiteral("Dialto");
    case Family::Lumeno2: return QStringLiteral("Lumeno2");
    }
    return QString();
}

void InstrumentFamilies::Register(Family family, FamilyModule module)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    r.families[family] = std::move(module);
}

void InstrumentFamilies::Unregister(Family family)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    r.families.erase(family);
}

FamilyModule InstrumentFamilies::Module(Family family)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    auto it = r.families.find(family);
    return it == r.families.end() ? FamilyModule() : it->second;
}

void InstrumentFamilies::RegisterServiceSuite(const QString& startSlot,
                                              FamilyModule::SuiteFactory factory)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    r.serviceSuites.insert(startSlot, std::move(factory));
}

FamilyModule::SuiteFactory InstrumentFamilies::ServiceSuite(const QString& startSlot)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    return r.serviceSuites.value(startSlot);
}

} // namespace Kalvex

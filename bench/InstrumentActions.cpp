/*
 * Keeps a process-wide list of instrument families under a mutex and finds the family for a bench
 * id by asking each one in registration order. It also loads the bench's instrument modules once,
 * from the directory of the shared library that holds this code.
 */
#include "InstrumentActions.h"

#include "BenchLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

#include <mutex>

namespace Kalvex {
namespace Bench {

InstrumentActions::~InstrumentActions() = default;

// This is the default for families not built on SimulatedInstrument.
std::shared_ptr<SimulatedInstrument> InstrumentActions::Instrument(const QString&) const
{
    return nullptr;
}

namespace {

std::mutex registryMutex;
// This is a function-local static, so registrations made from other libraries' static initialisers
// find the vector already constructed.
std::vector<std::shared_ptr<InstrumentActions>>& Registry()
{
    static std::vector<std::shared_ptr<InstrumentActions>> actions;
    return actions;
}

} // namespace

void RegisterInstrumentActions(std::shared_ptr<InstrumentActions> actions)
{
    std::lock_guard lock(registryMutex);
    Registry().push_back(std::move(actions));
}

std::vector<std::shared_ptr<InstrumentActions>> RegisteredInstrumentActions()
{
    std::lock_guard lock(registryMutex);
    // Returns a copy, so callers such as InstrumentActionsFor can call into each family without
    // holding the lock.
    return Registry();
}

std::shared_ptr<InstrumentActions> InstrumentActionsFor(const QString& benchId)
{
    // The first registered family whose Knows accepts the id wins, even if a later one also knows
    // it.
    for (const auto& actions : RegisteredInstrumentActions()) {
        if (actions->Knows(benchId))
            return actions;
    }
    return nullptr;
}

void LoadInstrumentModules()
{
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        Dl_info info{};
        // dladdr gives the file of the library holding this function; when it gives no file name,
        // the application's directory is searched instead.
        const QDir directory(dladdr(reinterpret_cast<void*>(&LoadInstrumentModules), &info) && info.dli_fname
                                 ? QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()
                                 : QCoreApplication::applicationDirPath());
        // The "?" requires at least one character after the "libKalvexBench" prefix.
        for (const QString& file : directory.entryList({"libKalvexBench?*.so"}, QDir::Files)) {
            QLibrary module(directory.filePath(file));
            if (!module.load())
                qCWarning(lcBench).noquote() << "Cannot load bench module" << file << ":" << module.errorString();
        }
    });
}

} // namespace Bench
} // namespace Kalvex

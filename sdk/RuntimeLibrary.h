#pragma once

#include <QLibrary>
#include <QString>

namespace Kalvex {

// A maker's library loaded at run time: first from the system's search path
// (where the maker installs it), then from the program's own directory, then
// from the virtual bench's folder (its stand-in). Nothing is linked, so an
// absent library only makes its entry points unavailable.
class RuntimeLibrary
{
public:
    // baseName as the maker names it, without prefix or suffix ("Tavio").
    explicit RuntimeLibrary(const QString& baseName);

    bool IsLoaded() const { return library.isLoaded(); }
    QString BaseName() const { return baseName; }
    // Whether it is one of the virtual bench's stand-ins (it exports
    // KalvexStandIn()) rather than a library that drives real instruments.
    bool IsStandIn() const { return standIn; }
    // Why the library is not available ("library not found: ..."); empty when loaded.
    QString ErrorText() const { return errorText; }

    // The entry point, or null when the library or the symbol is missing.
    template <class Function>
    Function Resolve(const char* symbol)
    {
        return IsLoaded() ? reinterpret_cast<Function>(library.resolve(symbol)) : nullptr;
    }

private:
    QString baseName;
    QLibrary library;
    QString errorText;
    bool standIn = false;
};

} // namespace Kalvex

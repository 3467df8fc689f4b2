#pragma once

#include "RolvoSdk.h"

#include <QString>

#include <memory>

namespace Ombrix::DeviceDriver::Rolvo {

// The chart reader library (Ulo_Rolvo), bound at run time. Every call is
// always available: while the library or an entry point is missing the
// call answers ROLVO_ERR_EXCEPTION and "LastErrorText" says what is missing.
class RolvoLibrary
{
public:
    static RolvoLibrary& Instance();
    ~RolvoLibrary();

    bool Loaded() const;

    ROLVO_Result GetOption(const char* device, const char* key, char* buffer, uint32_t* size);
    ROLVO_Result SetOption(const char* device, const char* key, const char* value);
    ROLVO_Result IsChartInserted(const char* device, int32_t* inserted);
    ROLVO_Result MoveHome(const char* device);

    // Tests load the library from elsewhere or simulate its absence.
    static void ReloadForTesting(const QString& baseName);

    struct Bindings;

private:
    explicit RolvoLibrary(const QString& baseName);

    std::unique_ptr<Bindings> bindings;
};

// An option as text (device empty: the library's own); empty when it cannot
// be read, with *code (if given) the library's answer.
QString RolvoOption(const QString& device, const QString& key, ROLVO_Result* code = nullptr);
// The library's last error as "text - number".
QString RolvoLastError();
// "major.minor.revision.build" of the library; empty without it.
QString RolvoLibraryVersion();

} // namespace Ombrix::DeviceDriver::Rolvo

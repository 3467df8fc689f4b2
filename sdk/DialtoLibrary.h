#pragma once

#include "DialtoSdk.h"

#include <QString>

#include <memory>

namespace Ombrix::DeviceDriver::Dialto {

// The Dialto library, bound at run time. Every call is always available:
// while the library or one of its entries is missing, status calls answer
// DIALTO_ERR_EXCEPTION, the button and dial answer DIALTO_ERR_NOT_CONNECTED,
// the connection is reported lost, options read empty and "LastErrorText"
// says what was not found.
class DialtoLibrary
{
public:
    static DialtoLibrary& Instance();

    bool Loaded() const;
    bool IsStandIn() const;

    int Calibrate();
    int GetSampleCount();
    // The value as text (empty for none); copied out of the library's buffer.
    QString GetOption(const QString& key);
    int GetDialPosition();
    int GetResult(float* values, int sample);
    int GetConnectionStatus();
    int GetButtonState();
    int SetOption(const QString& key, const QString& value);
    int TriggerMeasurement();
    int RegisterEventHandler(DialtoEventHandler handler, void* context);
    int ReleaseEventHandler(int reserved);
    int Private(int operation, void* block);

    // Tests load the library from elsewhere or simulate its absence.
    static void ReloadForTesting(const QString& baseName);

    struct Bindings;
    ~DialtoLibrary();

private:
    explicit DialtoLibrary(const QString& baseName);

    std::unique_ptr<Bindings> bindings;
};

} // namespace Ombrix::DeviceDriver::Dialto

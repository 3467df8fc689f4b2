/*
 * Maps the library's numeric codes to text through one table searched by code. Each entry has an
 * English developer text and, for some codes, a user text marked for translation in the "Dialto"
 * context. Dial positions reuse the same table at code 2000 plus the position number.
 */
#include "DialtoText.h"

#include <QCoreApplication>

namespace Ombrix::DeviceDriver::Dialto {

namespace {

struct CodeText
{
    int code;
    const char* developer;
    const char* user; // null: no user text
};

// The user texts are translated in the context "Dialto".
const CodeText kCodes[] = {
    {0, "no error", QT_TRANSLATE_NOOP("Dialto", "No error")},
    {1, "device not ready", nullptr},
    {2, "device not connected", QT_TRANSLATE_NOOP("Dialto", "Instrument disconnected")},
    {3, "communication error", nullptr},
    {4, "device corrupted", nullptr},
    {5, "no measuremode set", nullptr},
    {6, "device not calibrated", nullptr},
    {7, "wrong sensor positition", nullptr},
    {8, "no Substrate white", nullptr},
    {9, "strip recognition failed", nullptr},
    {10, "chart correlation failed", nullptr},
    {11, "no reference chart line", nullptr},
    {12, "no data available", nullptr},
    {13, "invalid argument", nullptr},
    {15, "exception", nullptr},
    {16, "unknown error", nullptr},
    {1000, "button pressed", QT_TRANSLATE_NOOP("Dialto", "Button pressed")},
    {1001, "button not pressed", QT_TRANSLATE_NOOP("Dialto", "Button not pressed")},
    {1002, "button was pressed", QT_TRANSLATE_NOOP("Dialto", "Button was pressed")},
    {2000, "substrate position", QT_TRANSLATE_NOOP("Dialto", "Substrate position")},
    {2001, "calibration position", QT_TRANSLATE_NOOP("Dialto", "Calibration position")},
    {2002, "projector position", QT_TRANSLATE_NOOP("Dialto", "Projector position")},
    {2003, "ambient position", QT_TRANSLATE_NOOP("Dialto", "Ambient position")},
};

// A linear search over the small table; codes that are not listed, such as 14, give null.
const CodeText* Find(int code)
{
    for (const CodeText& entry : kCodes) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

// Only 0 to 3 have entries, at codes 2000 to 2003.
bool IsPosition(int position)
{
    return position >= 0 && position <= 3;
}

} // namespace

QString DialtoStatusText(int code)
{
    const CodeText* entry = Find(code);
    // An unlisted code falls back to its number, so 14 gives "14".
    return entry ? QString::fromLatin1(entry->developer) : QString::number(code);
}

QString DialtoStatusUserText(int code)
{
    const CodeText* entry = Find(code);
    // Empty both for unlisted codes and for listed ones without a user text, such as 3.
    return entry && entry->user ? QCoreApplication::translate("Dialto", entry->user) : QString();
}

QString DialtoPositionText(int position)
{
    // Position 2 looks up 2002 and gives "projector position"; 4 or -1 give the fixed English
    // text.
    return IsPosition(position) ? DialtoStatusText(2000 + position) : QStringLiteral("Unknown position");
}

QString DialtoPositionUserText(int position)
{
    // Unlike the developer variant, the out-of-range text here is translated.
    return IsPosition(position) ? DialtoStatusUserText(2000 + position)
                                : QCoreApplication::translate("Dialto", "Unknown position");
}

} // namespace Ombrix::DeviceDriver::Dialto

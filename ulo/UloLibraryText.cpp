/*
 * Wraps the singleton library's global-option calls as QString helpers and turns library result
 * codes and device event numbers into texts. Options are first read into a fixed buffer and, on
 * any failure, re-read after asking the library for the needed size. LastErrorDetail builds on two
 * such reads. Codes and events are looked up in two function-local static tables, built once and
 * shared by the plain-text and translated-text lookups.
 */
#include "UloLibraryText.h"

#include "UloLibrary.h"

#include <QCoreApplication>
#include <QHash>

#include <boost/format.hpp>

#include <vector>

namespace Ombrix::DeviceDriver::Ulo {

QString GetGlobalOption(const QString& key)
{
    UloLibrary& ulo = UloLibrary::Instance();
    const QByteArray k = key.toUtf8();
    // The first attempt uses a zero-filled 1024-byte buffer; size carries the capacity in, and the
    // retry below relies on the library writing the needed size back through the same pointer.
    std::vector<char> buffer(1024, '\0');
    uint32_t size = uint32_t(buffer.size());
    if (ulo.GetGlobalOption(k.constData(), buffer.data(), &size) == ULO_OK)
        return QString::fromUtf8(buffer.data());
    // Any failure may mean a longer value: ask for its size and retry.
    size = 0;
    // A null buffer with size 0 asks only for the length; the result code is ignored because only
    // the updated size is used.
    ulo.GetGlobalOption(k.constData(), nullptr, &size);
    // The zero-filled slack past the reported size leaves a NUL for fromUtf8, which reads a const
    // char* up to the first NUL; e.g. a reported 1500 gives a 2012-byte buffer.
    buffer.assign(size_t(size) + 512, '\0');
    size = uint32_t(buffer.size());
    if (ulo.GetGlobalOption(k.constData(), buffer.data(), &size) == ULO_OK)
        return QString::fromUtf8(buffer.data());
    // A second failure yields an empty string, the same as an option whose value is empty.
    return QString();
}

ULO_Result SetGlobalOption(const QString& key, const QString& value)
{
    // The UTF-8 temporaries live until the end of the full expression, so both pointers stay valid
    // for the call; the library's code is returned unchanged.
    return UloLibrary::Instance().SetGlobalOption(key.toUtf8().constData(), value.toUtf8().constData());
}

QString LastErrorDetail()
{
    // Two separate reads; a failed read contributes an empty string, so the result always contains
    // at least " - ".
    return GetGlobalOption("LastErrorText") + " - " + GetGlobalOption("LastErrorNumber");
}

QString NumericOptionKey(int number)
{
    // Inclusive ranges, e.g. 1005 and 44123 match, while 4 and 1021 do not.
    const bool tableKey = (number >= 1 && number <= 3) || (number >= 1000 && number <= 1020)
                          || (number >= 2000 && number <= 2009) || (number >= 3000 && number <= 3003)
                          || (number >= 3099 && number <= 3102) || (number >= 3999 && number <= 4000)
                          || (number >= 44000 && number <= 44999);
    // The number replaces %1%: 1005 gives "ULOT_1005", 4 gives "4".
    return QString::fromStdString((boost::format(tableKey ? "ULOT_%1%" : "%1%") % number).str());
}

namespace {

// Texts for one result code: a developer string, which every entry sets, and an optional user
// string.
struct CodeText
{
    const char* developer;
    const char* user; // null: no text for the person
};

const QHash<ULO_Result, CodeText>& CodeTexts()
{
    // The static local is built once on first call and outlives every returned reference;
    // QT_TRANSLATE_NOOP only marks strings for extraction, so the stored user texts are
    // untranslated source strings.
    static const QHash<ULO_Result, CodeText> texts{
        {0, {"no error", QT_TRANSLATE_NOOP("UloSingleTest", "No error")}},
        {1, {"exception", nullptr}},
        {2, {"bad buffer", nullptr}},
        {10, {"invalid argument", nullptr}},
        {11, {"device not open", nullptr}},
        {12, {"device not connected", QT_TRANSLATE_NOOP("UloSingleTest", "Instrument disconnected")}},
        {13, {"device not calibrated", nullptr}},
        {14, {"no data available", nullptr}},
        {15, {"no measuremode set", nullptr}},
        {17, {"no reference chart line", nullptr}},
        {18, {"no substrate white", nullptr}},
        {20, {"device already open", nullptr}},
        {51, {"device is already in use", QT_TRANSLATE_NOOP("UloSingleTest", "Instrument is already in use")}},
        {52, {"communication error", nullptr}},
        {53, {"USB power problem", QT_TRANSLATE_NOOP("UloSingleTest", "USB power problem")}},
        {54, {"not on white tile", nullptr}},
        {60, {"strip recognition failed", nullptr}},
        {61, {"chart correlation failed", nullptr}},
        {62, {"insufficient movement", QT_TRANSLATE_NOOP("UloSingleTest", "Insufficient movement")}},
        {63, {"excessive movement", QT_TRANSLATE_NOOP("UloSingleTest", "Excessive movement")}},
        {64, {"early scan start", QT_TRANSLATE_NOOP("UloSingleTest", "Early scan start")}},
        {65, {"user timeout", nullptr}},
        {66, {"incomplete scan", nullptr}},
        {67, {"device not moved", QT_TRANSLATE_NOOP("UloSingleTest", "Instrument not moved")}},
        {71, {"device corrupted", QT_TRANSLATE_NOOP("UloSingleTest", "Instrument corrupted")}},
        {72, {"wavelength shift", QT_TRANSLATE_NOOP("UloSingleTest", "Wavelength shift")}},
        {1000, {"button pressed", QT_TRANSLATE_NOOP("UloSingleTest", "Button pressed")}},
        {1001, {"button not pressed", QT_TRANSLATE_NOOP("UloSingleTest", "Button not pressed")}},
        {2002, {"position not reached", QT_TRANSLATE_NOOP("UloSingleTest", "Position not reached")}},
        {2003, {"illegal position", QT_TRANSLATE_NOOP("UloSingleTest", "Illegal position")}},
        {2004, {"Tavio not mounted properly on Gantro",
                QT_TRANSLATE_NOOP("UloSingleTest", "Tavio not mounted properly on Gantro")}},
        {2005, {"Gantro white tile dirty", QT_TRANSLATE_NOOP("UloSingleTest", "Gantro white tile dirty")}},
        {2006, {"UloSDK version requirement", nullptr}},
    };
    return texts;
}

const QHash<uint32_t, const char*>& EventTexts()
{
    // Holds untranslated source texts; numbers without an entry fall back to a number or an empty
    // string in the lookups below.
    static const QHash<uint32_t, const char*> texts{
        {1, QT_TRANSLATE_NOOP("UloSingleTest", "Tavio button pressed")},
        {2, QT_TRANSLATE_NOOP("UloSingleTest", "Tavio ready to scan")},
        {17, QT_TRANSLATE_NOOP("UloSingleTest", "Tavio attached")},
        {18, QT_TRANSLATE_NOOP("UloSingleTest", "Tavio disconnected")},
        {4113, QT_TRANSLATE_NOOP("UloSingleTest", "Gantro attached")},
        {4114, QT_TRANSLATE_NOOP("UloSingleTest", "Gantro disconnected")},
    };
    return texts;
}

} // namespace

QString SdkErrorText(ULO_Result code)
{
    // Unknown codes produce the decimal code, e.g. 999 gives "999".
    const auto it = CodeTexts().find(code);
    return it == CodeTexts().end() ? QString::number(code) : QString(it->developer);
}

QString SdkErrorUserText(ULO_Result code)
{
    const auto it = CodeTexts().find(code);
    // Empty both for unknown codes and for known codes whose user text is null, such as 1.
    if (it == CodeTexts().end() || !it->user)
        return QString();
    // The context must match the one given to QT_TRANSLATE_NOOP, or the translator finds no entry
    // and returns the source text.
    return QCoreApplication::translate("UloSingleTest", it->user);
}

QString DeviceEventText(uint32_t event)
{
    const auto it = EventTexts().find(event);
    return it == EventTexts().end() ? QString::number(event) : QString(*it);
}

QString DeviceEventUserText(uint32_t event)
{
    const auto it = EventTexts().find(event);
    // Unlike DeviceEventText, an unknown event gives an empty string rather than its number.
    return it == EventTexts().end() ? QString() : QCoreApplication::translate("UloSingleTest", *it);
}

} // namespace Ombrix::DeviceDriver::Ulo

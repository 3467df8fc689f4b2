#include "InstrumentFirmware.h"

#include "DeviceTypes.h"

#include <QRegularExpression>

namespace Kalvex {
namespace Bench {

namespace {

// What a library can carry of the version text: the Tavio's memory image
// keeps 16 bytes of it, the colorimeter's toolkit hands back 8.
constexpr int TavioFirmwareBytes = 16;
constexpr int LumenoFirmwareBytes = 8;

QString TextProblem(const QString& firmware, int bytes)
{
    for (const QChar c : firmware) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return QStringLiteral("must be plain ASCII text");
    }
    if (firmware.size() > bytes)
        return QStringLiteral("is longer than the %1 characters this instrument reports").arg(bytes);
    return QString();
}

} // namespace

std::optional<int> GantroFirmwareOption(const QString& firmware)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\.(\\d{2,3})(?: \\((\\d{1,5})\\))?$"));
    const QRegularExpressionMatch match = form.match(firmware);
    if (!match.hasMatch())
        return std::nullopt;
    const int major = match.captured(1).toInt();
    const int minor = match.captured(2).toInt();
    if (major > 255 || minor > 255)
        return std::nullopt;
    const int option = major * 256 + minor;
    // Only the text the program makes of the number: "1.2" or "1.002" would
    // come back as "1.02", and a number in brackets must be the same one.
    if (QStringLiteral("%1.%2").arg(major).arg(minor, 2, 10, QChar('0')) != firmware.section(' ', 0, 0))
        return std::nullopt;
    if (match.hasCaptured(3) && match.captured(3).toInt() != option)
        return std::nullopt;
    return option;
}

QString FirmwareProblem(int deviceType, const QString& firmware)
{
    if (firmware.isEmpty())
        return QString();
    switch (deviceType) {
    case DeviceTypes::Tavio:
    case DeviceTypes::Vistro:
        return TextProblem(firmware, TavioFirmwareBytes);
    case DeviceTypes::Lumeno:
        return TextProblem(firmware, LumenoFirmwareBytes);
    case DeviceTypes::Gantro:
        if (!GantroFirmwareOption(firmware))
            return QStringLiteral("must be a version such as \"1.02\" or \"1.02 (258)\": the table reports a number");
        return QString();
    default:
        return QString();
    }
}

} // namespace Bench
} // namespace Kalvex

/*
 * Turns a bench file (JSON) into the list of virtual instruments to start with. StartInstruments
 * finds the file through FileName and reads it with ReadFile; ReadFile and Parse check the file's
 * syntax, then ReadInstruments checks each instrument with ReadInstrument, refuses duplicate ids
 * and checks the mounts, and CompleteIds gives ids to instruments that have none. Every check
 * reports a problem by throwing a Failure, which only Parse catches: the whole file then counts as
 * bad and the result is empty. Instruments left out by CompleteIds are not errors; they come back
 * as notes, and the rest of the bench stands.
 */
#include "BenchConfiguration.h"

#include "BenchLog.h"
#include "DeviceTypes.h"
#include "InstrumentFirmware.h"
#include "StartDirectory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>

namespace Kalvex {
namespace Bench {
namespace BenchConfiguration {

namespace {

// The recognised type names, in the order KindNames lists them in messages; DeviceTypeNamed
// searches this table.
const struct
{
    const char* name;
    int type;
} kinds[] = {
    {"Tavio", DeviceTypes::Tavio},   {"Vistro", DeviceTypes::Vistro}, {"Gantro", DeviceTypes::Gantro},
    {"Dialto", DeviceTypes::Dialto}, {"Rolvo", DeviceTypes::Rolvo},   {"Lumeno", DeviceTypes::Lumeno},
};

// Any other key in an instrument object is refused, so a misspelt key fails loudly instead of
// being ignored.
const QStringList knownKeys{"id", "type", "serial", "revision", "firmware", "connected", "table", "vendorId", "productId"};

struct Failure
{
    QString place;
    QString reason;
};

QString KindNames()
{
    QStringList names;
    for (const auto& kind : kinds)
        names << QString::fromLatin1(kind.name);
    return names.join(", ");
}

QString LineAndColumn(const QByteArray& text, int offset)
{
    int line = 1;
    int column = 1;
    for (int i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// A 16-bit USB id, as a number or as text ("0x0971", "971" is hexadecimal too).
int ReadId(const QJsonValue& value, const QString& place)
{
    // A number must be whole: 2417 passes, 2417.5 fails. Text is always read as hexadecimal, with
    // or without "0x", so "971" and "0x971" both give 2417.
    bool ok = false;
    int id = -1;
    if (value.isDouble()) {
        const double number = value.toDouble();
        ok = number == double(int(number));
        id = int(number);
    } else if (value.isString()) {
        QString text = value.toString().trimmed();
        if (text.startsWith("0x", Qt::CaseInsensitive))
            text = text.mid(2);
        id = text.toInt(&ok, 16);
    }
    if (!ok || id <= 0 || id > 0xFFFF)
        throw Failure{place, "expected a USB id from 0x0001 to 0xFFFF"};
    return id;
}

// An absent key gives an empty string, the same as if it had been written as ""; a present key
// holding anything but text fails at place.key.
QString ReadString(const QJsonObject& object, const char* key, const QString& place)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return QString();
    if (!value.isString())
        throw Failure{place + "." + key, "expected a text"};
    return value.toString();
}

// Unknown keys are checked before anything else, so they are reported first. A "type" that is not
// text counts as unknown. An "id" that is present but blank is refused, because an empty id would
// otherwise be given a made-up one. "connected" changes the instrument only when it is written.
// "vendorId" and "productId" are both required or both absent.
VirtualInstrument ReadInstrument(const QJsonValue& value, const QString& place)
{
    if (!value.isObject())
        throw Failure{place, "expected an object describing one instrument"};
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!knownKeys.contains(it.key()))
            throw Failure{place + "." + it.key(),
                          QStringLiteral("unknown key (known keys: %1)").arg(knownKeys.join(", "))};
    }
    VirtualInstrument instrument;
    const QJsonValue type = object.value("type");
    if (type.isUndefined())
        throw Failure{place, QStringLiteral("\"type\" is missing (one of %1)").arg(KindNames())};
    const int deviceType = type.isString() ? DeviceTypeNamed(type.toString()) : 0;
    if (deviceType == 0)
        throw Failure{place + ".type",
                      QStringLiteral("unknown instrument type %1 (one of %2)")
                          .arg(type.isString() ? "\"" + type.toString() + "\"" : "(not a text)", KindNames())};
    instrument.deviceType = deviceType;
    instrument.id = ReadString(object, "id", place);
    instrument.serial = ReadString(object, "serial", place);
    instrument.revision = ReadString(object, "revision", place);
    instrument.firmware = ReadString(object, "firmware", place);
    // The firmware is checked against the device type, so "type" has to be read before it.
    if (const QString problem = FirmwareProblem(instrument.deviceType, instrument.firmware); !problem.isEmpty())
        throw Failure{place + ".firmware", problem};
    instrument.table = ReadString(object, "table", place);
    if (object.contains("id") && instrument.id.trimmed().isEmpty())
        throw Failure{place + ".id", "must not be empty"};
    const QJsonValue connected = object.value("connected");
    if (!connected.isUndefined()) {
        if (!connected.isBool())
            throw Failure{place + ".connected", "expected true or false"};
        instrument.connected = connected.toBool();
    }
    if (object.contains("vendorId") != object.contains("productId"))
        throw Failure{place, "\"vendorId\" and \"productId\" go together"};
    if (object.contains("vendorId")) {
        instrument.vendorId = ReadId(object.value("vendorId"), place + ".vendorId");
        instrument.productId = ReadId(object.value("productId"), place + ".productId");
    }
    return instrument;
}

// Gives every instrument without an id the one the bus would make up for it
// (type and the first free number). An id written in the file that one made
// up before it already took is refused: that instrument is left out, and
// what was mounted on it stands on the computer instead.
void CompleteIds(std::vector<VirtualInstrument>& instruments, const QString& fileName, QStringList* notes)
{
    // Holds the ids of the instruments kept so far, written or made up. A made-up id skips any
    // that are taken, e.g. a nameless instrument after one written as base-1 gets base-2.
    std::set<QString> used;
    // The numbering continues for each base, so the second nameless instrument of a type does not
    // start its search at 1 again.
    std::map<QString, int> nextNumber;
    std::map<QString, std::size_t> madeUpFor; // id -> index of the instrument it was made for
    std::vector<std::size_t> originalIndex;
    std::set<QString> leftOut;
    std::vector<VirtualInstrument> kept;
    kept.reserve(instruments.size());
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        VirtualInstrument& instrument = instruments[i];
        if (instrument.id.isEmpty()) {
            const QString base = DefaultIdBase(instrument.deviceType);
            int& n = nextNumber.emplace(base, 1).first->second;
            // ++n also runs after a free candidate has been taken, so n already points past it.
            // From n=1: base-1 is free, the id is set, n becomes 2 and the loop ends.
            for (; instrument.id.isEmpty(); ++n) {
                const QString candidate = QStringLiteral("%1-%2").arg(base).arg(n);
                if (!used.count(candidate))
                    instrument.id = candidate;
            }
            madeUpFor.emplace(instrument.id, i);
        } else if (const auto taken = madeUpFor.find(instrument.id); taken != madeUpFor.end()) {
            const QString note = QStringLiteral("Bench file %1: instruments[%2].id: \"%3\" is already the id "
                                                "made up for instruments[%4], which has none; this instrument "
                                                "is left out.")
                                     .arg(fileName)
                                     .arg(i)
                                     .arg(instrument.id)
                                     .arg(taken->second);
            if (notes)
                *notes << note;
            leftOut.insert(instrument.id);
            continue;
        }
        used.insert(instrument.id);
        originalIndex.push_back(i);
        kept.push_back(instrument);
    }
    // The second pass clears tables that name a left-out instrument. originalIndex maps a kept
    // position back to the file's index for the note.
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (!kept[k].table.isEmpty() && leftOut.count(kept[k].table)) {
            if (notes)
                *notes << QStringLiteral("Bench file %1: instruments[%2].table: \"%3\" is left out; this "
                                         "instrument stands on the computer instead.")
                              .arg(fileName)
                              .arg(originalIndex[k])
                              .arg(kept[k].table);
            kept[k].table.clear();
        }
    }
    instruments = std::move(kept);
}

// The top level must be an object whose only key is "instruments", and that key must hold a list.
std::vector<VirtualInstrument> ReadInstruments(const QJsonDocument& document)
{
    if (!document.isObject())
        throw Failure{"top level", "expected an object with the key \"instruments\""};
    const QJsonObject top = document.object();
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (it.key() != "instruments")
            throw Failure{it.key(), "unknown key (the only key is \"instruments\")"};
    }
    const QJsonValue list = top.value("instruments");
    if (!list.isArray())
        throw Failure{"instruments", list.isUndefined() ? "is missing" : "expected a list"};

    std::vector<VirtualInstrument> instruments;
    QSet<QString> ids;
    const QJsonArray array = list.toArray();
    instruments.reserve(std::size_t(array.size()));
    for (int i = 0; i < array.size(); ++i) {
        const QString place = QStringLiteral("instruments[%1]").arg(i);
        VirtualInstrument instrument = ReadInstrument(array[i], place);
        // Nameless instruments put an empty string into ids, but the isEmpty test means they never
        // clash with one another.
        if (!instrument.id.isEmpty() && ids.contains(instrument.id))
            throw Failure{place + ".id", QStringLiteral("\"%1\" is used twice").arg(instrument.id)};
        ids.insert(instrument.id);
        instruments.push_back(instrument);
    }
    // Against the tables anywhere in the file and the mounts before this
    // one, so that a conflict is reported where it arises.
    std::size_t index = 0;
    // For the instrument at position mounted, the predicate keeps the instruments at or before it
    // and any instrument without a table; index receives the position that is reported.
    const QString problem = FirstMountProblem(instruments, &index, [&](std::size_t mounted, std::size_t other) {
        return other <= mounted || instruments[other].table.isEmpty();
    });
    if (!problem.isEmpty())
        throw Failure{QStringLiteral("instruments[%1].table").arg(index), problem};
    return instruments;
}

} // namespace

// Case-insensitive, so "gantro" and "GANTRO" both give DeviceTypes::Gantro; a name not in kinds
// gives 0.
int DeviceTypeNamed(const QString& type)
{
    const auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) {
        return type.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0;
    });
    return kind == std::end(kinds) ? 0 : kind->type;
}

std::vector<VirtualInstrument> DefaultInstruments()
{
    // An empty table means the instrument stands on the computer.
    auto make = [](const char* id, int type, const char* table = "") {
        VirtualInstrument instrument;
        instrument.id = QString::fromLatin1(id);
        instrument.deviceType = type;
        instrument.table = QString::fromLatin1(table);
        return instrument;
    };
    // The maker numbers its tables (the white transfer checks it).
    VirtualInstrument gantro = make("gantro", DeviceTypes::Gantro);
    gantro.serial = QStringLiteral("20114");
    // Every id is written out, and "gantro-tavio" names the id "gantro" as its table, so that
    // Gantro must stay in this list.
    return {
        make("tavio", DeviceTypes::Tavio),
        make("vistro", DeviceTypes::Vistro),
        gantro,
        make("gantro-tavio", DeviceTypes::Tavio, "gantro"),
        make("dialto", DeviceTypes::Dialto),
        make("rolvo", DeviceTypes::Rolvo),
        make("lumeno", DeviceTypes::Lumeno),
    };
}

// error and notes may be null. Notes come only from CompleteIds, which runs after every check has
// passed.
std::vector<VirtualInstrument> Parse(const QByteArray& json, const QString& fileName, QString* error,
                                     QStringList* notes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    try {
        if (parseError.error != QJsonParseError::NoError)
            throw Failure{LineAndColumn(json, parseError.offset), parseError.errorString()};
        std::vector<VirtualInstrument> instruments = ReadInstruments(document);
        CompleteIds(instruments, fileName, notes);
        return instruments;
    } catch (const Failure& failure) {
        if (error)
            *error = QStringLiteral("Bench file %1: %2: %3. The bench starts empty.")
                         .arg(fileName, failure.place, failure.reason);
        return {};
    }
}

// An unreadable file gives an error of the same shape as a bad file, and an empty bench.
std::vector<VirtualInstrument> ReadFile(const QString& fileName, QString* error, QStringList* notes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Bench file %1: cannot be read: %2. The bench starts empty.")
                         .arg(fileName, file.errorString());
        return {};
    }
    return Parse(file.readAll(), fileName, error, notes);
}

// An unset or empty variable gives an empty name, which StartInstruments takes to mean the default
// bench.
QString FileName()
{
    const QString named = qEnvironmentVariable(fileVariable);
    if (named.isEmpty() || QDir::isAbsolutePath(named))
        return named;
    // The program moves to its own folder as it starts; a relative name is
    // meant from where it was started.
    return QDir::cleanPath(QDir(StartDirectory()).absoluteFilePath(named));
}

std::vector<VirtualInstrument> StartInstruments(QString* error)
{
    const QString fileName = FileName();
    // On this path error is not written.
    if (fileName.isEmpty())
        return DefaultInstruments();
    QString problem;
    QStringList notes;
    std::vector<VirtualInstrument> instruments = ReadFile(fileName, &problem, &notes);
    // After a failure notes are empty, so problem carries either the error or the notes.
    if (problem.isEmpty())
        problem = notes.join('\n');
    for (const QString& line : problem.split('\n', Qt::SkipEmptyParts))
        qCWarning(lcBench).noquote() << line;
    if (error)
        *error = problem;
    return instruments;
}

} // namespace BenchConfiguration
} // namespace Bench
} // namespace Kalvex

#include "BenchConfiguration.h"

#include "BenchLog.h"
#include "DeviceTypes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace Kalvex {
namespace Bench {
namespace BenchConfiguration {

namespace {

const struct
{
    const char* name;
    int type;
} kinds[] = {
    {"Tavio", DeviceTypes::Tavio},   {"Vistro", DeviceTypes::Vistro}, {"Gantro", DeviceTypes::Gantro},
    {"Dialto", DeviceTypes::Dialto}, {"Rolvo", DeviceTypes::Rolvo},   {"Lumeno", DeviceTypes::Lumeno},
};

const QStringList knownKeys{"id", "type", "serial", "revision", "connected", "table", "vendorId", "productId"};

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

QString ReadString(const QJsonObject& object, const char* key, const QString& place)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return QString();
    if (!value.isString())
        throw Failure{place + "." + key, "expected a text"};
    return value.toString();
}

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
    const auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) {
        return type.toString().compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0;
    });
    if (!type.isString() || kind == std::end(kinds))
        throw Failure{place + ".type",
                      QStringLiteral("unknown instrument type %1 (one of %2)")
                          .arg(type.isString() ? "\"" + type.toString() + "\"" : "(not a text)", KindNames())};
    instrument.deviceType = kind->type;
    instrument.id = ReadString(object, "id", place);
    instrument.serial = ReadString(object, "serial", place);
    instrument.revision = ReadString(object, "revision", place);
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
    for (int i = 0; i < array.size(); ++i) {
        const QString place = QStringLiteral("instruments[%1]").arg(i);
        VirtualInstrument instrument = ReadInstrument(array[i], place);
        if (!instrument.id.isEmpty() && ids.contains(instrument.id))
            throw Failure{place + ".id", QStringLiteral("\"%1\" is used twice").arg(instrument.id)};
        ids.insert(instrument.id);
        instruments.push_back(instrument);
    }
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        if (instruments[i].table.isEmpty())
            continue;
        // Against the tables anywhere in the file and the mounts before this
        // one, so that a conflict is reported where it arises.
        std::vector<VirtualInstrument> visible;
        std::size_t self = 0;
        for (std::size_t j = 0; j < instruments.size(); ++j) {
            if (j == i)
                self = visible.size();
            if (j <= i || instruments[j].table.isEmpty())
                visible.push_back(instruments[j]);
        }
        const QString problem = MountProblem(visible, visible[self], instruments[i].table);
        if (!problem.isEmpty())
            throw Failure{QStringLiteral("instruments[%1].table").arg(i), problem};
    }
    return instruments;
}

} // namespace

std::vector<VirtualInstrument> DefaultInstruments()
{
    auto make = [](const char* id, int type, const char* table = "") {
        VirtualInstrument instrument;
        instrument.id = QString::fromLatin1(id);
        instrument.deviceType = type;
        instrument.table = QString::fromLatin1(table);
        return instrument;
    };
    return {
        make("tavio", DeviceTypes::Tavio),
        make("vistro", DeviceTypes::Vistro),
        make("gantro", DeviceTypes::Gantro),
        make("gantro-tavio", DeviceTypes::Tavio, "gantro"),
        make("dialto", DeviceTypes::Dialto),
        make("rolvo", DeviceTypes::Rolvo),
        make("lumeno", DeviceTypes::Lumeno),
    };
}

std::vector<VirtualInstrument> Parse(const QByteArray& json, const QString& fileName, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    try {
        if (parseError.error != QJsonParseError::NoError)
            throw Failure{LineAndColumn(json, parseError.offset), parseError.errorString()};
        return ReadInstruments(document);
    } catch (const Failure& failure) {
        if (error)
            *error = QStringLiteral("Bench file %1: %2: %3. The bench starts empty.")
                         .arg(fileName, failure.place, failure.reason);
        return {};
    }
}

std::vector<VirtualInstrument> ReadFile(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Bench file %1: cannot be read: %2. The bench starts empty.")
                         .arg(fileName, file.errorString());
        return {};
    }
    return Parse(file.readAll(), fileName, error);
}

std::vector<VirtualInstrument> StartInstruments(QString* error)
{
    const QString fileName = qEnvironmentVariable(fileVariable);
    if (fileName.isEmpty())
        return DefaultInstruments();
    QString problem;
    std::vector<VirtualInstrument> instruments = ReadFile(fileName, &problem);
    if (!problem.isEmpty())
        qCWarning(lcBench).noquote() << problem;
    if (error)
        *error = problem;
    return instruments;
}

} // namespace BenchConfiguration
} // namespace Bench
} // namespace Kalvex

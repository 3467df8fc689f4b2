#include "FromReport.h"

#include "BenchConfiguration.h"
#include "InstrumentActions.h"
#include "InstrumentFamilies.h"
#include "InstrumentFirmware.h"
#include "Installation.h"
#include "TestSuite.h"
#include "TestSuiteMissingDevice.h"
#include "VirtualBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTranslator>

#include <map>
#include <memory>

namespace Kalvex::Scenario {

namespace {

// The question the program asks after a failed test that may be repeated.
const char* const kRepeatContext = "TestThread";
const char* const kRepeatQuestion = "Do you want to repeat this test?";
// Stop comes this long (clock ms) after the step it ended began: late
// enough for the step to be under way, early enough for one that does not
// wait for the person (a move) to be under way still.
constexpr int kStopDelayMs = 500;
// A run that Stop ended is replayed slower than the player's usual pace:
// there the delay above would be a few milliseconds of real time, which a
// loaded machine does not keep (Stop came before the step had begun).
constexpr int kStopSpeed = 10;

// What ran: a family's suite, one of its Service procedures, or the suite
// a family runs when it finds no instrument. Told by the suite's English
// name, which the report's developer part starts with.
struct SuiteOfReport
{
    FamilyModule family;
    QString service;     // the Service command; empty for the family's suite
    bool missing = false; // no instrument was found
};

std::optional<SuiteOfReport> FindSuite(const QString& developerName)
{
    auto named = [&developerName](const std::shared_ptr<TestSuite>& suite) {
        return suite && suite->DeveloperName() == developerName;
    };
    for (const FamilyModule& family : InstrumentFamilies::All()) {
        if (family.createSuite && named(family.createSuite(nullptr, QString())))
            return SuiteOfReport{family, QString(), false};
        for (const ServiceSuite& service : family.services) {
            if (service.create && named(service.create(nullptr, QString())))
                return SuiteOfReport{family, service.command, false};
        }
        for (const FamilyDevice& device : family.devices) {
            if (TestSuiteMissingDevice(nullptr, device.key).DeveloperName() == developerName
                || TestSuiteMissingDevice(nullptr, family.name).DeveloperName() == developerName)
                return SuiteOfReport{family, QString(), true};
        }
    }
    return std::nullopt;
}

// The instrument types a scenario's bench knows: the device keys that name
// an instrument of its own (not a combination such as a table carrying one).
QStringList InstrumentTypes()
{
    QStringList types;
    for (const FamilyModule& family : InstrumentFamilies::All()) {
        for (const FamilyDevice& device : family.devices)
            types << device.key;
    }
    QStringList single;
    for (const QString& type : types) {
        bool combines = false;
        for (const QString& other : types)
            combines = combines || (other != type && type.contains(other));
        if (!combines)
            single << type;
    }
    return single;
}

// The fault switches of the family that simulates each instrument type, as
// the bench answers it: one instrument of each type is put on this
// process's bus and the bench says whose it is.
std::map<QString, const Bench::FaultSwitches*> SwitchesByType()
{
    static std::map<QString, const Bench::FaultSwitches*> switches;
    if (!switches.empty())
        return switches;
    const QString prefix = "type-";
    std::vector<Bench::VirtualInstrument> instruments;
    for (const QString& type : InstrumentTypes()) {
        Bench::VirtualInstrument instrument;
        instrument.id = prefix + type;
        instrument.deviceType = InstrumentFamilies::DeviceTypeNamed(type);
        instrument.connected = false;
        instruments.push_back(instrument);
    }
    Bench::VirtualBus::Instance().Load(instruments);
    Bench::LoadInstrumentModules();
    for (const Bench::VirtualInstrument& instrument : instruments) {
        if (const auto family = Bench::InstrumentActionsFor(instrument.id))
            switches[instrument.id.mid(prefix.size())] = &family->Switches();
    }
    return switches;
}

// The translations of the person's texts, by language code, from the
// program's Translations folder.
const std::map<QString, std::shared_ptr<QTranslator>>& Translators()
{
    static std::map<QString, std::shared_ptr<QTranslator>> found;
    if (!found.empty())
        return found;
    const QDir folder(Installation::DataDirectory() + "/Translations");
    static const QRegularExpression name("^Kalvex_(\\w+)\\.qm$");
    for (const QString& file : folder.entryList({"Kalvex_*.qm"}, QDir::Files)) {
        const QRegularExpressionMatch match = name.match(file);
        auto translator = std::make_shared<QTranslator>();
        if (match.hasMatch() && translator->load(folder.filePath(file)))
            found[match.captured(1)] = translator;
    }
    return found;
}

// The language of the person's part: the one whose word for a passed or
// failed step its step lines use; English where they use the English ones.
QString LanguageOf(const ReportPart& user, QString* translated)
{
    const QString text = user.text.join('\n');
    auto uses = [&text](const QString& word) {
        return !word.isEmpty() && text.contains(QRegularExpression(": " + QRegularExpression::escape(word) + "(\\s|\\(|$)"));
    };
    if (uses("Successful") || uses("Fail") || user.suite.isEmpty())
        return "en";
    for (const auto& [language, translator] : Translators()) {
        if (uses(translator->translate("SingleTest", "Successful")) || uses(translator->translate("SingleTest", "Fail")))
            return language;
    }
    *translated = "the person's part is in a language this version has no translation for: the scenario runs in English";
    return "en";
}

QString Translated(const QString& language, const char* context, const char* source, const char* comment = nullptr)
{
    const auto& translators = Translators();
    const auto found = translators.find(language);
    if (found != translators.end()) {
        const QString text = found->second->translate(context, source, comment);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}

QJsonObject Rule(const QJsonObject& when, const QJsonArray& actions, int times = 1)
{
    QJsonObject rule{{"when", when}, {"do", actions}};
    if (times != 1)
        rule.insert("times", times);
    return rule;
}

// How often a text is contained in the lines of a part up to and including
// line index last: the log trigger's count of the same text.
int Occurrences(const ReportPart& part, const QString& text, int lastNumber)
{
    int count = 0;
    for (int i = 0; i < part.text.size() && part.firstLine + i <= lastNumber; ++i)
        count += part.text[i].contains(text) ? 1 : 0;
    return count;
}

// The line the run logged last before the step that Stop ended: the
// moment the step began. Without measured values, which differ per run.
const ReportLine* LineBeforeAbort(const ReportPart& part, const ReportTest** test)
{
    const ReportLine* previous = nullptr;
    for (const ReportTest& each : part.tests) {
        for (const ReportLine& line : each.lines) {
            if (&line == &part.tests.back().lines.back()) {
                *test = &each;
                return previous;
            }
            previous = &line;
        }
    }
    return nullptr;
}

class Writer
{
public:
    Writer(const SavedReport& report, const SuiteOfReport& suite) : report(report), dev(report.developer), suite(suite) {}

    QJsonObject Write(QStringList& notes, QStringList& faults);

private:
    struct Instrument
    {
        QString id;
        QString type;
        QJsonObject json;
    };

    QString Value(const QStringList& keys) const
    {
        for (const QString& key : keys) {
            const QString value = dev.Value(key);
            if (!value.isEmpty())
                return value;
        }
        return QString();
    }
    bool Mentions(const QString& type) const;
    Instrument MakeInstrument(const QString& type, bool underTest, QStringList& notes) const;
    void SetFaults(std::vector<Instrument>& instruments, QStringList& notes, QStringList& faults) const;
    QJsonArray Rules(const QString& language, QStringList& notes) const;

    const SavedReport& report;
    const ReportPart& dev;
    const SuiteOfReport& suite;
};

// Whether the report shows an instrument of this type besides the one under
// test, outside the block of library versions that names every family.
bool Writer::Mentions(const QString& type) const
{
    const QRegularExpression word("\\b" + QRegularExpression::escape(type) + "\\b");
    for (const ReportTest& test : dev.tests) {
        if (&test == &dev.tests.front() && test.name == "General Information")
            continue;
        if (word.match(test.name).hasMatch())
            return true;
        for (const ReportLine& line : test.lines) {
            if (word.match(line.name).hasMatch() && !line.name.startsWith("SDK version"))
                return true;
        }
    }
    return false;
}

Writer::Instrument Writer::MakeInstrument(const QString& type, bool underTest, QStringList& notes) const
{
    Instrument instrument{type.toLower(), type, QJsonObject{{"id", type.toLower()}, {"type", type}}};
    QString serial = Value({"Serial number " + type});
    if (serial.isEmpty() && underTest)
        serial = Value({"Serial number:", "Serial number"});
    if (!serial.isEmpty())
        instrument.json.insert("serial", serial);
    // The revision as the instrument reports it: its own line, a letter
    // after the firmware (an edition), or the version of its device type.
    QString revision;
    if (underTest) {
        revision = dev.Value("Revision");
        static const QRegularExpression edition("^\\S+ ([A-Z])$");
        static const QRegularExpression version("\\(Version (\\d+)\\)");
        const QRegularExpressionMatch firmwareEdition = edition.match(dev.Value("Firmware:"));
        const QString deviceType = dev.Value("Device type");
        if (revision.isEmpty() && firmwareEdition.hasMatch())
            revision = firmwareEdition.captured(1);
        if (revision.isEmpty() && version.match(deviceType).hasMatch()) {
            revision = version.match(deviceType).captured(1) + ".0";
            const QString edition = deviceType.section(' ', 1, 1);
            if (!edition.startsWith('('))
                revision += " " + edition;
        }
    }
    if (!revision.isEmpty())
        instrument.json.insert("revision", revision);
    // The firmware as the information test prints it ("Firmware version: ..."
    // or "Firmware: ..."); one its library could not report stays the bench's.
    const QString firmware = underTest ? dev.Value("Firmware") : QString();
    const QString problem = Bench::FirmwareProblem(Bench::BenchConfiguration::DeviceTypeNamed(type), firmware);
    if (!problem.isEmpty())
        notes << QString("%1: the firmware \"%2\" %3: the bench's own").arg(type, firmware, problem);
    else if (!firmware.isEmpty())
        instrument.json.insert("firmware", firmware);
    if (serial.isEmpty())
        notes << QString("%1: the report gives no serial number: the bench's own").arg(type);
    return instrument;
}

// Every switch whose signature a failed step shows, on the instrument whose
// family has it; a failure no switch explains is left to the person.
void Writer::SetFaults(std::vector<Instrument>& instruments, QStringList& notes, QStringList& faults) const
{
    const auto switches = SwitchesByType();
    for (const ReportLine* step : dev.Steps()) {
        if (step->result != "Fail" || step->detail.contains("(Aborted)"))
            continue;
        const QString text = step->name + ": Fail" + (step->detail.isEmpty() ? QString() : " " + step->detail);
        bool explained = false;
        for (Instrument& instrument : instruments) {
            const auto table = switches.find(instrument.type);
            if (table == switches.end())
                continue;
            for (const Bench::FaultSwitch& row : table->second->Rows()) {
                if (!row.signature || !QRegularExpression(QString::fromUtf8(row.signature)).match(text).hasMatch())
                    continue;
                explained = true;
                QJsonArray set = instrument.json.value("faults").toArray();
                if (!set.contains(QString::fromUtf8(row.name))) {
                    set.append(QString::fromUtf8(row.name));
                    instrument.json.insert("faults", set);
                    faults << QString("%1 '%2'").arg(instrument.type, QString::fromUtf8(row.name));
                }
            }
        }
        if (!explained && !step->detail.isEmpty())
            notes << QString("%1: Fail with %2 that no switch produces: left to the person").arg(step->name, step->detail);
        else if (!explained)
            notes << QString("%1: Fail, which no switch produces: left to the person").arg(step->name);
    }
}

QJsonArray Writer::Rules(const QString& language, QStringList& notes) const
{
    QJsonArray rules;
    if (dev.repeats > 0) {
        rules.append(Rule(QJsonObject{{"shown", Translated(language, kRepeatContext, kRepeatQuestion)}},
                          QJsonArray{QJsonObject{{"person", "yes"}}}, dev.repeats));
    }
    const QString screen = dev.Value("Screen type");
    if (!screen.isEmpty()) {
        const QByteArray choice = screen.toLatin1();
        rules.append(Rule(QJsonObject{{"shown", Translated(language, "Lumeno2Emission", "Please select your screen type:",
                                                            "Dialog question. Choices are LCD or CRT")}},
                          QJsonArray{QJsonObject{{"person", "button"},
                                                 {"text", Translated(language, "Lumeno2Emission", choice.constData())}}},
                          0));
    }
    if (suite.missing) {
        // The instrument was chosen and had gone before the run began.
        rules.append(Rule(QJsonObject{{"chosen", true}}, QJsonArray{QJsonObject{{"operator", "unplug"}}}));
    }
    if (dev.closing == "ABORT") {
        const ReportTest* test = nullptr;
        const ReportLine* before = dev.tests.empty() || dev.tests.back().lines.empty() ? nullptr : LineBeforeAbort(dev, &test);
        if (!before) {
            notes << "ABORT before any step: when Stop came is left to the person";
        } else {
            // Stop as the step that it ended begins: the line before it is
            // logged then, and counted, since the same line may come earlier.
            const QString text = before->IsStep() ? before->name + ": " + before->result : before->text;
            const bool testStart = test->lines.front().number > before->number;
            const QString trigger = testStart ? test->name : text;
            const int number = testStart ? test->number : before->number;
            QJsonObject when{{"log", trigger}};
            const int nth = Occurrences(dev, trigger, number);
            if (nth > 1)
                when.insert("nth", nth);
            // The automatic operator's hands leave first, so that a step that
            // waits for the person is still waiting when Stop comes; they come
            // back to answer a question that stands between Stop and the end.
            const QJsonObject stop{{"person", "stop"}, {"delay", kStopDelayMs}};
            const QJsonObject handsOn{{"operator", "handsOn"}, {"delay", 2 * kStopDelayMs}};
            const ReportLine& last = test->lines.back();
            if (last.IsStep() && !last.detail.contains("(Aborted)")) {
                // The last step ended with its own result: Stop came after
                // it (at the question that followed), not during it.
                rules.append(Rule(when, QJsonArray{QJsonObject{{"operator", "handsOff"}}}));
                const QString ended = last.name + ": " + last.result;
                QJsonObject after{{"log", ended}};
                if (const int count = Occurrences(dev, ended, last.number); count > 1)
                    after.insert("nth", count);
                rules.append(Rule(after, QJsonArray{stop, handsOn}));
            } else {
                rules.append(Rule(when, QJsonArray{QJsonObject{{"operator", "handsOff"}}, stop, handsOn}));
            }
        }
    } else if (dev.closing.isEmpty()) {
        notes << "the report has no closing line (PASS, FAIL or ABORT): how the run ended is left to the person";
    }
    return rules;
}

QJsonObject Writer::Write(QStringList& notes, QStringList& faults)
{
    QString languageNote;
    const QString language = LanguageOf(report.user, &languageNote);
    if (!languageNote.isEmpty())
        notes << languageNote;

    // The instrument under test, and any other the report shows (a Tavio on
    // its Gantro, the Tavio of a white transfer).
    QString underTest;
    for (const FamilyDevice& device : suite.family.devices) {
        const QString type = dev.Value("Type");
        if (InstrumentTypes().contains(device.key) && (underTest.isEmpty() || device.key == type))
            underTest = device.key;
    }
    std::vector<Instrument> instruments{MakeInstrument(underTest, true, notes)};
    QString startDevice = underTest;
    for (const QString& type : InstrumentTypes()) {
        if (type == underTest || !Mentions(type))
            continue;
        instruments.push_back(MakeInstrument(type, false, notes));
        // A family device that combines both: the other one is mounted,
        // unless the run asked for it to be mounted.
        bool mountedByThePerson = false;
        for (const ReportLine* step : dev.Steps())
            mountedByThePerson = mountedByThePerson || step->name.startsWith(QString("Mount %1 on ").arg(type));
        for (const FamilyDevice& device : suite.family.devices) {
            if (device.key.contains(underTest) && device.key.contains(type) && !mountedByThePerson) {
                instruments.back().json.insert("table", instruments.front().id);
                startDevice = device.key;
            }
        }
    }
    if (report.deviceData) {
        for (Instrument& instrument : instruments) {
            if (instrument.type != "Tavio")
                continue;
            const QString number = QString::number(report.deviceDataNumber);
            if (!instrument.json.contains("serial"))
                instrument.json.insert("serial", number);
            if (instrument.json.value("serial").toString() == number) {
                instrument.json.insert("storedData", QString::fromLatin1(report.deviceData->image.toBase64()));
                notes.removeAll(QString("%1: the report gives no serial number: the bench's own").arg(instrument.type));
            } else {
                notes << QString("%1: the stored data is instrument %2's, not %3's: the bench's own")
                             .arg(instrument.type, number, instrument.json.value("serial").toString());
            }
        }
    }
    SetFaults(instruments, notes, faults);

    QJsonArray benchInstruments;
    for (const Instrument& instrument : instruments)
        benchInstruments.append(instrument.json);
    QJsonObject start{{"device", startDevice}};
    if (!suite.service.isEmpty())
        start.insert("service", suite.service);
    QJsonObject scenario{{"timeLimitSeconds", 3600},
                         {"bench", QJsonObject{{"automaticOperator", true}, {"instruments", benchInstruments}}},
                         {"start", start}};
    if (language != "en")
        scenario.insert("settings", QJsonObject{{"language", language}});
    if (dev.closing == "ABORT")
        scenario.insert("speed", kStopSpeed);
    const QJsonArray rules = Rules(language, notes);
    if (!rules.isEmpty())
        scenario.insert("rules", rules);
    return scenario;
}

} // namespace

std::optional<FromReport> FromReport::Build(const SavedReport& report, const QString& reportName, QString* error)
{
    const auto suite = FindSuite(report.developer.suite);
    if (!suite) {
        if (error)
            *error = QString("line %1: '%2' is no suite this version of Kalvex knows (an instrument family or a "
                             "Service procedure of a newer version?)")
                         .arg(report.developer.suiteLine)
                         .arg(report.developer.suite);
        return std::nullopt;
    }
    FromReport result;
    QJsonObject scenario = Writer(report, *suite).Write(result.notes, result.faults);
    QString name = QString("Replays %1 (%2, %3)").arg(reportName, report.developer.suite,
                                                      report.developer.closing.isEmpty() ? "no end" : report.developer.closing);
    name += result.faults.isEmpty() ? QString("; no fault switch") : "; switches: " + result.faults.join(", ");
    if (!result.notes.isEmpty())
        name += "; not inferred: " + result.notes.join("; ");
    result.scenario = QJsonObject{{"name", name}};
    for (auto it = scenario.begin(); it != scenario.end(); ++it)
        result.scenario.insert(it.key(), it.value());
    return result;
}

QByteArray FromReport::ScenarioText() const
{
    return QJsonDocument(scenario).toJson(QJsonDocument::Indented);
}

} // namespace Kalvex::Scenario

// kalvex-history: the history of runs for scripts.
//
//   kalvex-history [--store LOCATION] list [FILTER...]
//   kalvex-history [--store LOCATION] show ID
//   kalvex-history [--store LOCATION] export [--format json|csv] [--out FILE] [FILTER...]
//   kalvex-history [--store LOCATION] add RECORD.json...
//   kalvex-history [--store LOCATION] deliver
//   kalvex-history --help
//
// FILTER: --serial S, --family F, --outcome PASS|FAIL|ABORT, --failed-test NAME
//         (runs in which that test failed, e.g. "Emission test"), --from DATE,
// --to DATE (UTC days, YYYY-MM-DD, both included), --limit N.
// The store is LOCATION, else the program's: KALVEX_HISTORY, else the setting
// "historyStore", else the user's SQLite file.
// Exit codes: 0 done, 2 wrong use, 3 bad input, 4 the store cannot be used.

#include "HistoryStore.h"
#include "RecordQueue.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace Kalvex::History;

namespace {

// Exit code 1 is never returned by this program.
enum Exit { Done = 0, WrongUse = 2, BadInput = 3, StoreUnusable = 4 };

void Usage(FILE* to = stderr)
{
    std::fputs("usage: kalvex-history [--store LOCATION] list [FILTER...]\n"
               "       kalvex-history [--store LOCATION] show ID\n"
               "       kalvex-history [--store LOCATION] export [--format json|csv] [--out FILE] [FILTER...]\n"
               "       kalvex-history [--store LOCATION] add RECORD.json...\n"
               "       kalvex-history [--store LOCATION] deliver\n"
               "FILTER: --serial S --family F --outcome PASS|FAIL|ABORT --failed-test NAME --from YYYY-MM-DD\n"
               "        --to YYYY-MM-DD --limit N\n"
               "       kalvex-history --help\n",
               to);
}

// Returns its code so callers can write "return Complain(...)" in one statement.
int Complain(int code, const QString& text)
{
    std::fprintf(stderr, "kalvex-history: %s\n", qPrintable(text));
    return code;
}

// The verb is the first word that is not an option; later such words go to arguments in order.
// Output format defaults to json.
struct Command
{
    QString store;
    QString verb;
    RunFilter filter;
    QString format = "json";
    QString out;
    QStringList arguments;
    bool help = false;
};

// False, and why, for an option this program does not know or a bad value.
bool Parse(const QStringList& args, Command& command, QString* why)
{
    // Options may come before or after the verb. Every "--" option except --help consumes the next
    // word as its value, even a word that starts with "--". For example, "--serial --limit" sets
    // serial to "--limit".
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--help") {
            command.help = true;
            continue;
        }
        if (!arg.startsWith("--")) {
            if (command.verb.isEmpty())
                command.verb = arg;
            else
                command.arguments << arg;
            continue;
        }
        if (i + 1 >= args.size())
            return *why = arg + " needs a value", false;
        const QString value = args[++i];
        // Only sets why on a bad date; the check after the option chain then stops parsing.
        auto date = [&](QDate& into) {
            into = QDate::fromString(value, Qt::ISODate);
            if (!into.isValid())
                *why = QString("%1 %2: not a date (YYYY-MM-DD)").arg(arg, value);
        };
        if (arg == "--store")
            command.store = value;
        else if (arg == "--serial")
            command.filter.serial = value;
        else if (arg == "--family")
            command.filter.family = value;
        else if (arg == "--outcome")
            command.filter.outcome = value.toUpper();
        else if (arg == "--failed-test")
            command.filter.failedTest = value;
        else if (arg == "--from")
            date(command.filter.from);
        else if (arg == "--to")
            date(command.filter.to);
        else if (arg == "--limit") {
            // "0", "-3" and "abc" are all rejected, so a set limit is at least 1.
            bool ok = false;
            command.filter.limit = value.toInt(&ok);
            if (!ok || command.filter.limit < 1)
                *why = QString("--limit %1: not a positive number").arg(value);
        } else if (arg == "--format") {
            // The format is stored before it is validated; the error set here stops parsing, so an
            // unknown format is never used.
            command.format = value;
            if (value != "json" && value != "csv")
                *why = QString("--format %1: json or csv").arg(value);
        } else if (arg == "--out")
            command.out = value;
        else
            *why = "unknown option " + arg;
        // The first bad option ends parsing, and its reason is the only one reported.
        if (!why->isEmpty())
            return false;
    }
    // Checked after the loop because --outcome was uppercased on the way in, so "pass" is accepted
    // as PASS.
    if (!command.filter.outcome.isEmpty() && !QStringList{"PASS", "FAIL", "ABORT"}.contains(command.filter.outcome))
        return *why = QString("--outcome %1: PASS, FAIL or ABORT").arg(command.filter.outcome), false;
    return true;
}

QString CsvField(const QString& text)
{
    // Only fields holding a quote, comma, CR or LF are quoted, with inner quotes doubled: a"b
    // becomes "a""b".
    if (!text.contains(QRegularExpression("[\",\r\n]")))
        return text;
    return '"' + QString(text).replace('"', "\"\"") + '"';
}

QString Number(const std::optional<double>& value)
{
    // An absent limit becomes an empty field; present values keep 12 significant digits.
    return value ? QString::number(*value, 'g', 12) : QString();
}

// One row per measurement; a run without one still has a row.
void WriteCsvRows(QTextStream& out, const RunRecord& r)
{
    // These ten fields fill the first ten header columns; each row adds ten more.
    const QStringList head{r.uid,    r.started.toString(Qt::ISODateWithMs), r.ended.toString(Qt::ISODateWithMs),
                           r.station, r.login, r.suite, r.instrument.family, r.instrument.type, r.instrument.serial,
                           r.outcome};
    auto row = [&](const QStringList& rest) {
        QStringList fields;
        for (const QString& field : head + rest)
            fields << CsvField(field);
        out << fields.join(',') << "\r\n";
    };
    const auto all = r.AllMeasurements();
    // A run with no measurements still gets one row, padded with ten empty fields so it has the
    // same 20 columns as the header.
    if (all.empty())
        row(QStringList(10, QString()));
    for (const RunRecord::Located& at : all) {
        const Measurement& m = *at.measurement;
        // attempt is stored counting from 0 and written counting from 1.
        row({at.test->name, QString::number(at.attempt + 1), at.step->name, at.step->result, m.name,
             QString::number(m.value, 'g', 12), m.unit, Number(m.low), Number(m.high), m.passed ? "yes" : "no"});
    }
}

int Export(HistoryStore& store, const Command& command)
{
    // Standard output is also wrapped in a QFile, so both targets share one QTextStream path.
    QFile file;
    const bool toFile = !command.out.isEmpty();
    if (toFile) {
        file.setFileName(command.out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Complain(BadInput, QString("cannot write %1: %2").arg(command.out, file.errorString()));
    } else if (!file.open(stdout, QIODevice::WriteOnly)) {
        return Complain(BadInput, "cannot write to standard output");
    }
    QTextStream out(&file);
    // first tracks whether any JSON record has been written yet. It places the commas and makes an
    // empty export come out as "[]".
    bool first = true;
    if (command.format == "csv")
        out << "uid,started,ended,station,login,suite,family,type,serial,outcome,test,attempt,step,result,"
               "measurement,value,unit,low,high,passed\r\n";
    else
        out << "[";
    QString error;
    const bool ok = store.ForEachRecord(command.filter, [&](const RunRecord& record) {
        if (command.format == "csv") {
            WriteCsvRows(out, record);
        } else {
            out << (first ? "\n" : ",\n") << QString::fromUtf8(record.ToJsonText()).trimmed();
            first = false;
        }
        // Reports the stream's state back to ForEachRecord after each record.
        return out.status() == QTextStream::Ok;
    }, &error);
    // The closing bracket is written even after a store error, so partial JSON output is still
    // closed.
    if (command.format != "csv")
        out << (first ? "]\n" : "\n]\n");
    out.flush();
    if (!ok)
        return Complain(StoreUnusable, error);
    // A store failure takes precedence (exit 4) over a write failure (exit 3).
    return out.status() == QTextStream::Ok ? Done : Complain(BadInput, "the export could not be written whole");
}

int List(HistoryStore& store, const Command& command)
{
    QString error;
    // Failure is detected by a non-empty error string. An empty result prints only the header line
    // and succeeds.
    const auto runs = store.Runs(command.filter, &error);
    if (!error.isEmpty())
        return Complain(StoreUnusable, error);
    QTextStream out(stdout);
    out << "id\tstarted (UTC)\tfamily\tserial\toutcome\tsuite\tstation\n";
    for (const RunSummary& run : runs) {
        out << run.id << '\t' << run.started.toString(Qt::ISODate) << '\t' << run.family << '\t' << run.serial
            << '\t' << run.outcome << '\t' << run.suite << '\t' << run.station << '\n';
    }
    return Done;
}

int Show(HistoryStore& store, const Command& command)
{
    bool ok = false;
    // value(0) gives an empty string when there is no argument, so ok stays false.
    const qint64 id = command.arguments.value(0).toLongLong(&ok);
    if (command.arguments.size() != 1 || !ok)
        return Usage(), WrongUse;
    QString error;
    const auto record = store.Record(id, &error);
    // An unknown id is reported as bad input, with the store's own message.
    if (!record)
        return Complain(BadInput, error);
    std::fputs(record->ToJsonText().constData(), stdout);
    return Done;
}

int Add(HistoryStore& store, const Command& command)
{
    if (command.arguments.isEmpty())
        return Usage(), WrongUse;
    // Stops at the first file that cannot be read, parsed or stored. Files before it have already
    // been written to the store.
    for (const QString& name : command.arguments) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return Complain(BadInput, QString("%1: %2").arg(name, file.errorString()));
        QString error;
        const auto record = RunRecord::FromJsonText(file.readAll(), &error);
        if (!record)
            return Complain(BadInput, QString("%1: %2").arg(name, error));
        if (!store.Write(*record, &error))
            return Complain(StoreUnusable, QString("%1: %2").arg(name, error));
    }
    return Done;
}

int Deliver(HistoryStore& store)
{
    // Records that could not be delivered stay queued and are counted in left. Any left makes the
    // exit code 4, with delivery.error as the message.
    RecordQueue queue(RecordQueue::DefaultFolder());
    const RecordQueue::Delivery delivery = queue.DeliverTo(store);
    for (const QString& rejected : delivery.setAside)
        std::fprintf(stderr, "kalvex-history: set aside %s\n", qPrintable(rejected));
    std::printf("%d delivered, %d waiting\n", delivery.stored, delivery.left);
    return delivery.left ? Complain(StoreUnusable, delivery.error) : Done;
}

} // namespace

int main(int argc, char* argv[])
{
    // The organization and application names select where QSettings looks for "historyStore".
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Ombrix");
    QCoreApplication::setApplicationName("Kalvex");
    Command command;
    QString why;
    // mid(1) drops the program's own name from the argument list.
    if (!Parse(application.arguments().mid(1), command, &why))
        return Complain(WrongUse, why);
    // Checked after parsing, so a bad option still exits with 2 even when --help is given.
    if (command.help)
        return Usage(stdout), Done;
    static const QStringList verbs{"list", "show", "export", "add", "deliver"};
    // A missing verb is also wrong use.
    if (!verbs.contains(command.verb))
        return Usage(), WrongUse;

    // Without --store, the store the program writes to: a support centre's
    // station set up through the setting reads and delivers to the shared
    // database, not to an empty file of its own.
    HistoryStore store(command.store.isEmpty()
                           ? HistoryStore::ConfiguredLocation(QSettings().value("historyStore").toString())
                           : command.store);
    if (!store.Open(&why))
        return Complain(StoreUnusable, why);
    if (command.verb == "list")
        return List(store, command);
    if (command.verb == "show")
        return Show(store, command);
    if (command.verb == "export")
        return Export(store, command);
    if (command.verb == "add")
        return Add(store, command);
    // deliver is the only verb still possible here.
    return Deliver(store);
}

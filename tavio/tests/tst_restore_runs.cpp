// Whole emergency restores through RunController against the bench's
// simulated Tavio: the person types the serial number and the restore
// file's path into the questions; the Tavio's memory is damaged with the
// "corrupted" switch and must open again after a restore from its own record.

#include "SuiteRun.h"

#include "DeviceDataBlock.h"
#include "TestThread.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace TavioTesting;
using namespace Ombrix::DeviceDriver::Ulo;

namespace {

// The person at the questions: answers each with the next text of the list.
class Person : public QObject
{
public:
    // The person polls all top-level windows every 5 ms.
    explicit Person(QStringList answers) : answers(std::move(answers))
    {
        connect(&look, &QTimer::timeout, this, &Person::Look);
        look.start(5);
    }

    int asked = 0;
    QStringList hints;

private:
    void Look()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(window);
            // Only visible dialogs whose object name starts with "restore" are answered.
            if (!dialog || !dialog->isVisible() || !dialog->objectName().startsWith("restore"))
                continue;
            auto* line = dialog->findChild<QLineEdit*>();
            auto* ok = dialog->findChild<QPushButton*>("okButton");
            // While the line edit or okButton is disabled, the question is skipped without using
            // up an answer.
            if (!line || !ok || !line->isEnabled() || !ok->isEnabled())
                continue;
            const QLabel* hint = dialog->findChild<QLabel*>("answerHint");
            // Each hint text is recorded once, even after the answers run out.
            if (hint && hint->isVisible() && !hints.contains(hint->text()))
                hints << hint->text();
            // With no answers left the dialog stays open. stopDuringQuestion relies on this to
            // hold a question open.
            if (answers.isEmpty())
                continue;
            line->setText(answers.takeFirst());
            ++asked;
            ok->click();
        }
    }

    QStringList answers;
    QTimer look;
};

// The Tavio's own record as its report carries it, saved as a restore file.
QString SaveRecord(const QTemporaryDir& folder, const char* benchId, const QString& name,
                   const std::function<void(QByteArray&)>& change = {})
{
    // Reads tavio-e's or tavio-c's memory over the library and wraps it as device type 1, with the
    // number read from the image and the descriptor as raw bytes. It returns an empty path if the
    // read or the file write fails.
    const auto image = ReadMemoryImage(HandleOf(benchId));
    if (!image)
        return QString();
    DeviceDataRecord record;
    record.deviceType = 1;
    record.instrumentNumber = InstrumentNumberIn(image->bytes);
    record.descriptor = QByteArray(reinterpret_cast<const char*>(&image->descriptor), sizeof(image->descriptor));
    record.image = image->bytes;
    QByteArray text = DeviceDataBlockText("Tavio", record.instrumentNumber, record.Encode()).toLatin1();
    // The change is applied to the finished text, after the CRC is encoded, so the file no longer
    // matches its record.
    if (change)
        change(text);
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return file.fileName();
}

} // namespace

class RestoreRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void restore_data();
    void restore();
    void unpluggedDuringWriteThenHealed();
    void restoreFromTheReportOfAFailedOpen_data();
    void restoreFromTheReportOfAFailedOpen();
    void stopDuringQuestion_data();
    void stopDuringQuestion();

private:
    QTemporaryDir folder;
    QString own;     // tavio-e's record
    QString other;   // tavio-c's record
    QString changed; // tavio-e's record with one Base64 character changed
};

void RestoreRuns::initTestCase()
{
    // The records are saved from a freshly reset bench, before init sets the corrupted fault, so
    // own.dump holds intact memory.
    LoadBench();
    ResetBench();
    QVERIFY(folder.isValid());
    own = SaveRecord(folder, "tavio-e", "own.dump");
    other = SaveRecord(folder, "tavio-c", "other.dump");
    changed = SaveRecord(folder, "tavio-e", "changed.dump", [](QByteArray& text) {
        // This picks a character 500 past the end of the begin line, inside the Base64 lines.
        // Swapping A and B always changes it.
        const int at = text.indexOf('\n') + 500;
        text[at] = text[at] == 'A' ? 'B' : 'A';
    });
    QVERIFY(!own.isEmpty() && !other.isEmpty() && !changed.isEmpty());
}

void RestoreRuns::init()
{
    // Each test starts from a reset bench with tavio-e's memory corrupted.
    ResetBench();
    TavioBench::Instance().Instrument("tavio-e")->SetFault(TavioFault::Corrupted, true);
}

void RestoreRuns::restore_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("healed");

    const QString serial = QString::number(TavioIdentity::SerialNumberFor("1200345"));
    // Each row lists answers in order: serial number, then file. A refused serial number or a
    // missing file is asked again, so the mistyped serial number and missing.dump rows still end
    // in a pass.
    QTest::newRow("own record") << QStringList{serial, "own.dump"} << int(Kalvex::Passed)
                                << "Write: Successful\n  Verification: Successful" << true;
    QTest::newRow("serial number mistyped first") << QStringList{"12a45", serial, "own.dump"} << int(Kalvex::Passed)
                                                  << "Verification: Successful" << true;
    QTest::newRow("record of another instrument")
        << QStringList{serial, "other.dump"} << int(Kalvex::Failed)
        << "Restore file: 'other.dump': Fail (record of instrument" << false;
    QTest::newRow("another instrument's number entered")
        << QStringList{QString::number(TavioIdentity::SerialNumberFor("TAV-0042")), "other.dump"}
        << int(Kalvex::Failed) << "Instrument memory: Fail (memory names instrument " + serial << false;
    QTest::newRow("one changed byte") << QStringList{serial, "changed.dump"} << int(Kalvex::Failed)
                                      << "Restore file: 'changed.dump': Fail (CRC mismatch" << false;
    QTest::newRow("no such file") << QStringList{serial, "missing.dump", "own.dump"} << int(Kalvex::Passed)
                                  << "Verification: Successful" << true;
}

void RestoreRuns::restore()
{
    QFETCH(QStringList, answers);
    QFETCH(int, status);
    QFETCH(QString, expected);
    QFETCH(bool, healed);

    // Bare file names are turned into paths in the temporary folder. The serial numbers stay as
    // they are.
    for (QString& answer : answers) {
        if (answer.endsWith(".dump"))
            answer = folder.filePath(answer);
    }
    Person person(answers);
    SuiteRun run;
    // Any question from the run is answered No, so no repeat follows.
    run.answer = [](const QString&, const QString&) { return QMessageBox::No; };
    // The controller is set up straight for the emergency restore thread instead of the suite run
    // used by Start.
    run.controller.SetupTestThread(&TestThread::StartEmergencyRestoreTavio, Path("tavio-e"));
    QVERIFY2(run.WaitFinished(), "the run did not close");
    QVERIFY2(run.developer.contains(expected), qPrintable(run.developer));
    QCOMPARE(int(run.status), status);
    // Nothing is written from a file that did not pass its checks.
    QVERIFY(healed || !run.developer.contains("Write:"));
    const auto tavio = TavioBench::Instance().Instrument("tavio-e");
    // The corrupted fault must be cleared exactly when the row expects a heal, and only then must
    // the instrument open.
    QCOMPARE(!tavio->HasFault(TavioFault::Corrupted), healed);
    if (healed)
        QCOMPARE(UloLibrary::Instance().OpenDevice(HandleOf("tavio-e")), ULO_Result(ULO_OK));
    // The device is closed in every row, so the next test opens a closed instrument.
    UloLibrary::Instance().CloseDevice(HandleOf("tavio-e"));
}

void RestoreRuns::unpluggedDuringWriteThenHealed()
{
    const QString serial = QString::number(TavioIdentity::SerialNumberFor("1200345"));
    const auto tavio = TavioBench::Instance().Instrument("tavio-e");
    // The next step disconnects the instrument, so the write stops partway. Half the memory, 8192
    // of 16384 bytes, must be reported, with no repeat question and the memory still corrupted.
    tavio->SetFault(TavioFault::DisconnectNextStep, true);
    {
        // The Person lives in its own scope, so its timer is gone before the second run's Person
        // starts answering.
        Person person({serial, own});
        SuiteRun run;
        run.controller.SetupTestThread(&TestThread::StartEmergencyRestoreTavio, Path("tavio-e"));
        QVERIFY2(run.WaitFinished(), "the run did not close");
        QCOMPARE(int(run.status), int(Kalvex::Failed));
        QVERIFY2(run.developer.contains("Write: Fail (") && run.developer.contains("; 8192 of 16384 bytes written)"),
                 qPrintable(run.developer));
        QVERIFY(!run.developer.contains("Do you want to repeat"));
        QVERIFY(tavio->HasFault(TavioFault::Corrupted));
    }
    // After the instrument is plugged in again, the same answers must restore it and clear the
    // fault.
    tavio->Plug();
    {
        Person person({serial, own});
        SuiteRun run;
        run.controller.SetupTestThread(&TestThread::StartEmergencyRestoreTavio, Path("tavio-e"));
        QVERIFY2(run.WaitFinished(), "the run did not close");
        QCOMPARE(int(run.status), int(Kalvex::Passed));
    }
    QVERIFY(!tavio->HasFault(TavioFault::Corrupted));
    QCOMPARE(UloLibrary::Instance().OpenDevice(HandleOf("tavio-e")), ULO_Result(ULO_OK));
    UloLibrary::Instance().CloseDevice(HandleOf("tavio-e"));
}

// The block that the report of a failed open carries is the damaged memory
// itself: it passes every check of the file and writes back byte for byte,
// and still the instrument does not open. The restore asks before writing
// it, and fails either way.
void RestoreRuns::restoreFromTheReportOfAFailedOpen_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("written");
    QTest::newRow("write anyway") << "Write anyway"
                                  << "Write: Successful\n  Verification: Fail (the instrument still does not open: "
                                  << true;
    QTest::newRow("do not write") << "Do not write"
                                  << "Write: Fail (not written: the record was taken at a failed open)" << false;
}

void RestoreRuns::restoreFromTheReportOfAFailedOpen()
{
    QFETCH(QString, button);
    QFETCH(QString, expected);
    QFETCH(bool, written);
    const QString serial = QString::number(TavioIdentity::SerialNumberFor("1200345"));
    const auto tavio = TavioBench::Instance().Instrument("tavio-e");

    QString block;
    {
        SuiteRun run;
        // A normal suite run on the corrupted instrument must fail to open with 71 in its
        // developer text. Its report then carries the memory block that is saved as a restore
        // file.
        run.answer = [](const QString&, const QString&) { return QMessageBox::Ok; };
        run.Start("tavio-e");
        QVERIFY2(run.WaitFinished(), "the run did not close");
        static const QRegularExpression refused("Open instrument '[^\\n]*': Fail \\([^\\n]* - 71\\)");
        QVERIFY2(run.developer.contains(refused), qPrintable(run.developer));
        const int begin = run.developer.indexOf("<DEVICE_DATA_BEGIN Tavio " + serial + " >");
        QVERIFY2(begin >= 0, qPrintable(run.developer.right(800)));
        // Everything from the begin line to the end of the developer text becomes the file's
        // content.
        block = run.developer.mid(begin);
    }
    QFile file(folder.filePath("failed-open.dump"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(block.toLatin1());
    file.close();
    // The memory before the restore, so the test can check it is unchanged afterwards.
    const auto before = ReadMemoryImage(HandleOf("tavio-e"));
    QVERIFY(before);

    Person person({serial, file.fileName()});
    SuiteRun run;
    QStringList asked;
    // The repeat question: no.
    run.answer = [](const QString&, const QString&) { return QMessageBox::No; };
    // Each message box's text is recorded. The row's button is clicked from a zero-delay timer,
    // after the box is up. The QPointer turns a box already gone into an empty button list.
    run.dialogShown = [&](QDialog* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (!box)
            return;
        asked << box->text();
        QPointer<QMessageBox> target(box);
        QTimer::singleShot(0, &run, [target, button] {
            for (QAbstractButton* b : target ? target->buttons() : QList<QAbstractButton*>()) {
                if (b->text() == button)
                    return b->click();
            }
        });
    };
    run.controller.SetupTestThread(&TestThread::StartEmergencyRestoreTavio, Path("tavio-e"));
    // On a timeout, the failure shows the questions asked and the end of the developer text.
    QVERIFY2(run.WaitFinished(), qPrintable(asked.join("|") + "\n" + run.developer.right(1500)));
    QCOMPARE(int(run.status), int(Kalvex::Failed));
    // The restore must name the record as version 2, taken at a failed open, and must ask the
    // "Restore file from a failed open" question.
    QVERIFY2(run.developer.contains("(record version 2, taken at a failed open)"), qPrintable(run.developer));
    QVERIFY2(run.developer.contains(expected), qPrintable(run.developer));
    QVERIFY2(asked.contains("Restore file from a failed open"), qPrintable(asked.join('|')));
    QVERIFY(tavio->HasFault(TavioFault::Corrupted));
    // Either way the memory is what it was: the same bytes, or untouched.
    const auto after = ReadMemoryImage(HandleOf("tavio-e"));
    QVERIFY(after);
    // Writing the block back gives the same bytes, and not writing leaves them untouched, so the
    // memory compares equal either way.
    QCOMPARE(after->bytes, before->bytes);
    QCOMPARE(run.developer.contains("Write: Successful"), written);
}

void RestoreRuns::stopDuringQuestion_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("expected");
    // With no answers the run waits at the serial number. With "1" it gets past that question and
    // waits at the restore file.
    QTest::newRow("serial number") << QStringList{} << "Serial number: Fail (Aborted)";
    QTest::newRow("restore file") << QStringList{"1"} << "Restore file: Fail (Aborted)";
}

void RestoreRuns::stopDuringQuestion()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, expected);
    Person person(answers);
    SuiteRun run;
    run.controller.SetupTestThread(&TestThread::StartEmergencyRestoreTavio, Path("tavio-e"));
    const QString wanted = answers.isEmpty() ? "serial number" : "restore file";
    // The run waits up to 20 s for the question, is stopped, and must end within 5 s. It must end
    // Aborted, under 2000 ms after the abort, with the memory still corrupted.
    QVERIFY(SuiteRun::WaitFor([&] { return SuiteRun::DialogShowing(wanted) != nullptr; }, 20000));
    run.Stop();
    QVERIFY(run.WaitFinished(5000));
    QCOMPARE(int(run.status), int(Kalvex::Aborted));
    QVERIFY2(run.finishedAfterAbortMs < 2000, qPrintable(QString::number(run.finishedAfterAbortMs)));
    QVERIFY2(run.developer.contains(expected), qPrintable(run.developer));
    QVERIFY(TavioBench::Instance().Instrument("tavio-e")->HasFault(TavioFault::Corrupted));
}

// The full QApplication main is used because Person and the runs work with widgets and dialogs.
QTEST_MAIN(RestoreRuns)
#include "tst_restore_runs.moc"

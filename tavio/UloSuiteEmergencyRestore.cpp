/*
 * Runs the Service menu's emergency restore as an intro plus one test with six steps in a fixed
 * order. The steps check the connection (closing an open instrument), ask for the serial number,
 * ask for and check the restore file, compare the file with the instrument's memory, write it,
 * then read it back and open the instrument. Each step relies on what earlier ones left:
 * serialNumber from the serial step and record from the file step. Questions use a dialog helper
 * whose answer callback sets the answer fields under the wait point, and Ask() waits on those
 * fields. A failing step sets tip when it has advice for the next try.
 */
#include "UloSuiteEmergencyRestore.h"

#include "RestoreFile.h"
#include "RestoreQuestionDialog.h"
#include "TestIntro.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"
#include "UserPrompter.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace Ombrix::DeviceDriver::Ulo;

namespace {
// Together with the eight-digit limit in ParseSerialNumber, this allows 10000000 itself but
// nothing larger.
constexpr quint32 kLargestSerialNumber = 10000000;
}

UloSuiteEmergencyRestore::UloSuiteEmergencyRestore(QObject* parentWidget, const QString& devicePath)
    : UloSuite(tr("Emergency Restore"), "Emergency Restore", parentWidget, devicePath)
{
}

void UloSuiteEmergencyRestore::BuildTests()
{
    AddTest(std::make_shared<TestIntro>(this));
    AddTest(std::make_shared<UloTestRestore>(this));
}

UloTestRestore::UloTestRestore(TestSuite* suite) : UloSingleTest(tr("Emergency restore"), "Emergency restore", suite)
{
}

UloTestRestore::~UloTestRestore()
{
    // Ask() leaves the dialog helper alive when it returns without an answer, so Cleanup() or this
    // destructor deletes it.
    delete question;
}

QString UloTestRestore::GetTip()
{
    return tip.isEmpty() ? tr("Use the restore file that Ombrix Customer Service sent for this instrument, or a "
                              "block of instrument data cut from an earlier report of this instrument.")
                         : tip;
}

void UloTestRestore::Cleanup()
{
    delete question;
    question = nullptr;
}

// Examples: " 0042 " trims to four digits and gives 42. "12345678" passes the length check but
// exceeds 10000000, so it gives 0. "+5" gives 0 at the digit check. The length check also keeps
// toUInt inside quint32.
quint32 UloTestRestore::ParseSerialNumber(const QString& text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    for (const QChar c : digits) {
        if (c < '0' || c > '9')
            return 0;
    }
    const quint32 number = digits.toUInt();
    return number >= 1 && number <= kLargestSerialNumber ? number : 0;
}

void UloTestRestore::BuildSteps()
{
    // Reset on each build, so a repeat starts with no serial number and no record from the last
    // try.
    serialNumber = 0;
    record.reset();
    AddStep(&UloTestRestore::Connection);
    AddStep(&UloTestRestore::SerialNumber);
    AddStep(&UloTestRestore::File);
    AddStep(&UloTestRestore::Memory);
    AddStep(&UloTestRestore::Write);
    AddStep(&UloTestRestore::Verification);
}

bool UloTestRestore::Connection()
{
    AppendLog(tr("Connection"), "Connection");
    UloLibrary& ulo = UloLibrary::Instance();
    const uint32_t status = ulo.GetConnectionStatus(Handle());
    // The memory is written with the instrument closed.
    if (status == ULO_STATUS_OPEN)
        ulo.CloseDevice(Handle());
    // The status was read before the close, so an instrument that was open still counts as
    // connected.
    const bool connected = status == ULO_STATUS_CONNECTED || status == ULO_STATUS_OPEN;
    AppendResult(connected);
    if (!connected)
        AppendLog(" (" + tr("Instrument disconnected") + ")", " (Instrument disconnected)");
    return connected;
}

// Each call replaces any earlier helper. It clears the answer fields before the dialog is created,
// so an answer left from a previous question cannot end the wait. A wait end other than Done, or a
// cancel, returns empty and leaves the dialog for Cleanup().
std::optional<QString> UloTestRestore::Ask(int kind, const QString& text,
                                           const std::function<QString(const QString&)>& check)
{
    delete question;
    question = new RestoreQuestionUIHelper;
    // given false marks a cancel; both cases set the fields inside Notify, under the wait point.
    question->SetAnswerCallback([this](bool given, const QString& value) {
        waits.Notify([&] {
            answerGiven = given;
            answerAborted = !given;
            answer = value;
        });
    });
    waits.Locked([this] {
        answerGiven = false;
        answerAborted = false;
        answer.clear();
    });
    MoveToDialogThread(question);
    question->Call(&RestoreQuestionUIHelper::CreateDlg, DialogParent(), Name(), kind, text);
    for (;;) {
        const WaitEnd end = WaitFor([this] { return answerGiven || answerAborted; });
        if (end != WaitEnd::Done || waits.Locked([this] { return answerAborted; }))
            return std::nullopt;
        const QString given = waits.Locked([this] { return answer; });
        const QString hint = check(given);
        if (hint.isEmpty()) {
            delete question;
            question = nullptr;
            return given;
        }
        // answer keeps the refused text until a new answer replaces it. Only answerGiven must be
        // cleared for the wait to block again, and the hint then appears in the same dialog.
        waits.Locked([this] { answerGiven = false; });
        question->Call(&RestoreQuestionUIHelper::SetHint, hint);
    }
}

// A cancel in the dialog is reported as Aborted, the same as Stop. Any other unanswered end is
// reported as the instrument disconnected.
bool UloTestRestore::Unanswered()
{
    const bool stopped = aborted || waits.Locked([this] { return answerAborted; });
    Refuse(stopped ? tr("Aborted", "test aborted") : tr("Instrument disconnected"),
           stopped ? "Aborted" : "Instrument disconnected");
    return false;
}

void UloTestRestore::Refuse(const QString& userText, const QString& developerText)
{
    AppendResult(false);
    AppendLog(" (" + userText + ")", " (" + developerText + ")");
}

bool UloTestRestore::SerialNumber()
{
    AppendLog(tr("Serial number"), "Serial number");
    const auto given = Ask(RestoreQuestionDialog::SerialNumber,
                           tr("Please enter the serial number of the Tavio. It is printed on the label under the "
                              "instrument."),
                           [](const QString& text) {
                               // Example: "007" is accepted as 7; "abc" keeps the dialog open and
                               // shows this hint.
                               return ParseSerialNumber(text) ? QString()
                                                              : tr("A serial number has one to eight digits, "
                                                                   "from 1 to 10000000.");
                           });
    if (!given)
        return Unanswered();
    serialNumber = ParseSerialNumber(*given);
    // Reached only with an accepted answer, so serialNumber is between 1 and 10000000 here.
    OwnerSuite()->SetSerialNumber(QString::number(serialNumber));
    AppendLog(tr(": ") + QString::number(serialNumber), ": " + QString::number(serialNumber));
    return true;
}

bool UloTestRestore::File()
{
    AppendLog(tr("Restore file"), "Restore file");
    const auto given = Ask(RestoreQuestionDialog::File,
                           tr("Please choose the restore file (*.dump) of the Tavio %1.").arg(serialNumber),
                           [](const QString& path) {
                               // Only existence and readability are checked while the dialog is
                               // open. Content problems are found after it has closed, so they end
                               // the step instead of asking again.
                               const QFileInfo info(path);
                               if (!info.isFile())
                                   return tr("There is no file of this name.");
                               if (!info.isReadable())
                                   return tr("This file cannot be read.");
                               return QString();
                           });
    if (!given)
        return Unanswered();
    const QString name = QFileInfo(*given).fileName();
    AppendLog(tr(": ") + name, ": '" + name + "'");

    // Opening can still fail after the check, for example if the file was removed. The developer
    // log then gets file.errorString().
    QFile file(*given);
    if (!file.open(QIODevice::ReadOnly)) {
        Refuse(tr("This file cannot be read."), file.errorString());
        return false;
    }
    // One byte more than allowed tells a file that is too large.
    const QByteArray bytes = file.read(RestoreFile::kMaximumSize + 1);
    // The problem code chooses both log texts, and any detail is added to the developer text.
    const RestoreFile parsed = RestoreFile::Parse(bytes);
    if (!parsed.IsValid()) {
        Refuse(RestoreProblemUserText(parsed.problem),
               RestoreProblemText(parsed.problem) + (parsed.detail.isEmpty() ? "" : ": " + parsed.detail));
        return false;
    }
    // Example: a file of instrument 1234 with 5678 entered fails here, and the tip names both
    // numbers.
    if (parsed.number != serialNumber) {
        tip = tr("This restore file belongs to the Tavio %1. Please use the file of the Tavio %2.")
                  .arg(parsed.number)
                  .arg(serialNumber);
        Refuse(tr("The restore file belongs to another instrument"),
               QString("record of instrument %1, serial number %2 entered").arg(parsed.number).arg(serialNumber));
        return false;
    }
    // Memory, Write and Verification all dereference record, so it is set only after every check
    // here has passed.
    record = parsed.record;
    AppendResult(true);
    if (record->takenAtFailedOpen)
        AppendLog(" (" + tr("taken when the instrument failed to open") + ")",
                  QString(" (record version %1, taken at a failed open)").arg(record->formatVersion));
    else
        AppendLog(QString(), QString(" (record version %1)").arg(record->formatVersion));
    return true;
}

bool UloTestRestore::Memory()
{
    AppendLog(tr("Instrument memory"), "Instrument memory");
    // An empty result is reported with the library's last error detail.
    const auto current = ReadMemoryImage(Handle());
    if (!current)
        return LibraryFailure();
    // The record must be exactly as long as the memory. A memory of 4096 bytes and a record of
    // 2048 stop the restore before anything is written.
    if (current->bytes.size() != record->image.size()) {
        Refuse(tr("The restore file does not fit this instrument's memory"),
               QString("memory of %1 bytes, record of %2").arg(current->bytes.size()).arg(record->image.size()));
        return false;
    }
    // Damaged memory usually still names its instrument; a number there
    // that is not the one entered means the wrong Tavio is connected.
    const quint32 inMemory = InstrumentNumberIn(current->bytes);
    // A number of 0 read from memory does not stop the restore.
    if (inMemory != 0 && inMemory != serialNumber) {
        tip = tr("The connected Tavio has the serial number %1. Please connect the Tavio %2 or enter the serial "
                 "number of the connected one.")
                  .arg(inMemory)
                  .arg(serialNumber);
        Refuse(tr("The connected instrument has another serial number"),
               QString("memory names instrument %1, serial number %2 entered").arg(inMemory).arg(serialNumber));
        return false;
    }
    AppendResult(true);
    return true;
}

bool UloTestRestore::Write()
{
    AppendLog(tr("Write"), "Write");
    // A record taken at a failed open needs the person's consent before writing.
    if (record->takenAtFailedOpen && !WriteAnyway())
        return false;
    // image.data() detaches this copy, so record keeps its bytes unchanged for the comparison in
    // Verification.
    QByteArray image = record->image;
    ULO_MemoryRequest request{};
    request.size = sizeof(ULO_MemoryRequest);
    request.length = uint32_t(image.size());
    request.buffer = reinterpret_cast<uint8_t*>(image.data());
    const ULO_Result code = UloLibrary::Instance().Private(Handle(), ULO_PRIVATE_WRITE_MEMORY, &request);
    // outLength shows how far the write got, for example "1024 of 4096 bytes written". The user
    // log names a cause only for a lost connection.
    if (code != ULO_OK) {
        tip = tr("The instrument's memory may now be incomplete. Connect the instrument firmly and run the "
                 "emergency restore again.");
        AppendResult(false);
        AppendLog(code == ULO_ERR_DEVICE_NOT_CONNECTED ? " (" + tr("Instrument disconnected") + ")" : QString(),
                  QString(" (%1; %2 of %3 bytes written)")
                      .arg(LastErrorDetail())
                      .arg(request.outLength)
                      .arg(image.size()));
        return false;
    }
    AppendResult(true);
    return true;
}

bool UloTestRestore::WriteAnyway()
{
    // aborted is checked before the answer, so a Stop during the question ends as Aborted whatever
    // was chosen.
    const int answer =
        ShowQuestion(tr("Restore file from a failed open"),
                     tr("This restore file was taken when the instrument failed to open: it is a copy of the memory "
                        "that already failed. Writing it back is unlikely to make the instrument work again.\n\n"
                        "Do you want to write it anyway?"),
                     tr("Write anyway"), tr("Do not write"));
    if (aborted) {
        Refuse(tr("Aborted", "test aborted"), "Aborted");
        return false;
    }
    if (answer == Kalvex::AnswerYes)
        return true;
    // Nothing was written and the instrument stays as it was: the restore
    // did not happen, which is a failure of the run, not a Stop.
    tip = tr("Use the restore file that Ombrix Customer Service sent for this instrument, or a block of instrument "
             "data cut from a report in which the instrument opened.");
    Refuse(tr("Not written: the restore file is a copy of the memory that failed"),
           "not written: the record was taken at a failed open");
    return false;
}

bool UloTestRestore::Verification()
{
    AppendLog(tr("Verification"), "Verification");
    const auto readBack = ReadMemoryImage(Handle());
    if (!readBack)
        return LibraryFailure();
    // The loop finds the first index where the bytes differ. When one array is a prefix of the
    // other, the index is the shorter length. Bytes equal through 99 and different at 100 give
    // "first difference at byte 100".
    if (readBack->bytes != record->image) {
        qsizetype first = 0;
        while (first < qMin(readBack->bytes.size(), record->image.size())
               && readBack->bytes.at(first) == record->image.at(first))
            ++first;
        tip = tr("The instrument did not keep the data written. Please contact Ombrix Customer Service.");
        Refuse(tr("The instrument's memory differs from the restore file"),
               QString("first difference at byte %1").arg(first));
        return false;
    }
    // The same bytes read back prove only that they were written: the
    // restore has worked when the instrument opens again.
    UloLibrary& ulo = UloLibrary::Instance();
    const ULO_Result code = ulo.OpenDevice(Handle());
    if (code != ULO_OK) {
        const QString detail = LastErrorDetail();
        // When SdkErrorUserText gives nothing, the user text ends at "does not open".
        const QString reason = SdkErrorUserText(code);
        tip = tr("The restore file did not repair the instrument. Please contact Ombrix Customer Service.");
        Refuse(tr("The instrument still does not open") + (reason.isEmpty() ? QString() : ": " + reason),
               "the instrument still does not open: " + detail);
        return false;
    }
    // After the open succeeds, the instrument is closed again, so the run ends with it closed.
    ulo.CloseDevice(Handle());
    AppendResult(true);
    return true;
}

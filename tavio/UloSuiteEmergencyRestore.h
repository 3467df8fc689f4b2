#pragma once

#include "DeviceDataBlock.h"
#include "UloSingleTest.h"
#include "UloSuite.h"

#include <optional>

class RestoreQuestionUIHelper;

// The emergency restore of the Service menu: writes a Tavio's stored data
// back from a restore file, a device-data block that an earlier report of
// this very instrument carries. The instrument need not open (its data may
// be what keeps it from opening): the memory is written and read back
// through the library's private commands.
class UloSuiteEmergencyRestore : public UloSuite
{
    Q_OBJECT

public:
    UloSuiteEmergencyRestore(QObject* parentWidget, const QString& devicePath);

    void BuildTests() override;
};

// The restore itself: the instrument's serial number and the restore file
// from the person, the file's checks, the write and its verification.
class UloTestRestore : public UloSingleTest
{
    Q_OBJECT

public:
    explicit UloTestRestore(TestSuite* suite);
    ~UloTestRestore() override;

    // Another file or another try after the cable came loose; not once the
    // instrument has left the bus.
    bool CanRepeat() override { return IsConnected(); }
    QString GetTip() override;
    void BuildSteps() override;
    void Cleanup() override;

    // The serial number as typed: digits only, 1 to 10000000; 0 otherwise.
    static quint32 ParseSerialNumber(const QString& text);

private:
    bool Connection();
    bool SerialNumber();
    bool File();
    bool Memory();
    bool Write();
    // Asks before writing a record taken at a failed open; false (with the
    // step's texts) when the person declines or the run was stopped.
    bool WriteAnyway();
    // Compares the memory with the record, then opens the instrument.
    bool Verification();

    // Asks one question until the answer passes check (which returns the
    // hint for a refused answer, empty to accept). Empty when the run was
    // stopped or the instrument left meanwhile.
    std::optional<QString> Ask(int kind, const QString& text, const std::function<QString(const QString&)>& check);
    void Refuse(const QString& userText, const QString& developerText);
    // The step's end when a question went unanswered (Stop, or the instrument left).
    bool Unanswered();

    RestoreQuestionUIHelper* question = nullptr;
    quint32 serialNumber = 0;
    std::optional<Ombrix::DeviceDriver::Ulo::DeviceDataRecord> record;

    // The person's answer, guarded by the test's wait point.
    bool answerGiven = false;
    bool answerAborted = false;
    QString answer;
};

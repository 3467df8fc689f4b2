#pragma once

#include "RunRecord.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class SingleTest;

// The checks for one instrument, in running order. A family's suite also
// holds the instrument's state, which its tests reach through OwnerSuite().
class TestSuite : public QObject
{
    Q_OBJECT

public:
    TestSuite(const QString& userName, const QString& developerName,
              const QString& deviceName, QObject* parentWidget);
    ~TestSuite() override;

    virtual int TestCount();
    // Throws CheckerException("invalid test access") past the end.
    virtual std::shared_ptr<SingleTest> GetTest(int index);
    virtual QString UserName();
    virtual QString DeveloperName();
    virtual void BuildTests() = 0;
    virtual void CloseDevice() = 0;
    virtual void AddTest(std::shared_ptr<SingleTest> test);

    QString DeviceName() const { return deviceName; }
    QString SerialNumber() const { return serialNumber; }
    void SetSerialNumber(const QString& serial) { serialNumber = serial; }
    QStringList ReportNotes() const { return reportNotes; }
    void AddReportNote(const QString& note) { reportNotes.append(note); }
    QObject* ParentWidget() const { return parentWidget; }

    // What the run learnt of the instrument and the libraries, for the
    // run's record: the information test and the general information note
    // it as the report shows it.
    void NoteInstrument(const QString& type, const QString& revision, const QString& firmware);
    void NoteLibrary(const QString& name, const QString& version);
    const Kalvex::History::InstrumentRecord& InstrumentFacts() const { return instrument; }

protected:
    QString userName;
    QString developerName;
    QString deviceName;
    QString serialNumber;
    QObject* parentWidget;
    std::vector<std::shared_ptr<SingleTest>> tests;
    QStringList reportNotes;
    Kalvex::History::InstrumentRecord instrument;
};

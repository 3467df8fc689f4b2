#pragma once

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

protected:
    QString userName;
    QString developerName;
    QString deviceName;
    QString serialNumber;
    QObject* parentWidget;
    std::vector<std::shared_ptr<SingleTest>> tests;
    QStringList reportNotes;
};

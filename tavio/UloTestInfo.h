#pragma once

#include "UloSingleTest.h"

#include <QDate>

// Writes the instrument's identity, counters and dates into the report and
// keeps its device-data block with the report notes. Only reports.
class UloTestInfo : public UloSingleTest
{
    Q_OBJECT

public:
    explicit UloTestInfo(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;

    // The factory calibration date: DDMMYYYY before revision 'E', YYYYMMDD from 'E' on.
    static QDate FactoryCalibrationDate(quint32 value, char revision);

private:
    bool Inspection();
    bool SerialNumber();
    bool Type();
    bool TextItem(const QString& userName, const QString& developerName, const QString& value);
    bool LampBurningTime();
    bool FactoryCalibration();
    bool DateTimeItem(const QString& userName, const QString& developerName, int option, bool dashWhenUnset);

    void AppendItem(const QString& userName, const QString& developerName, const QString& userValue,
                    const QString& developerValue);
    char Revision();

    // As the report shows them, for the run's record.
    QString type;
    QString revision;
};

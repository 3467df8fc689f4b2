#pragma once

#include "UloSingleTest.h"

#include <QDateTime>

// Writes the table's identity, firmware, speeds, last white transfer,
// movement counters and internal parameters into the report. Only reports.
class GantroTestInfo : public UloSingleTest
{
    Q_OBJECT

public:
    explicit GantroTestInfo(TestSuite* suite);

    bool CanRepeat() override { return false; }
    void BuildSteps() override;

    // "258" reads as firmware 1.02; empty when the text is no number.
    static QString FirmwareVersion(const QString& value);
    // The moment of a "seconds since 1970" value; a text that is no number
    // counts as 0.
    static QDateTime TransferTime(const QString& value);

private:
    bool Item(int option, const QString& userLabel, const QString& developerLabel);
    bool InternalParameters();
};

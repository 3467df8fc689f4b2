#pragma once

#include "UloSuite.h"

// The Service menu's white transfer of a Gantro: measures the table's white
// reference with its Tavio and stores the result as the table's white base.
class GantroSuiteWhiteTransfer : public UloSuite
{
    Q_OBJECT

public:
    GantroSuiteWhiteTransfer(QObject* parentWidget, const QString& devicePath);

    void BuildTests() override;

    // The device path of the table the person picked.
    QString TablePath() const { return tablePath; }

private:
    const QString tablePath;
};

#pragma once

#include "UloSuite.h"

#include <QStringList>

// The suite for a Gantro carrying its Tavio. The table's library hands out
// one handle for the table and the Tavio on it; the suite finds it by the
// table's own device path.
class GantroSuite : public UloSuite
{
    Q_OBJECT

public:
    GantroSuite(QObject* parentWidget, const QString& devicePath);

    void BuildTests() override;
};

// Paths of the connected Gantro tables (the handles that report a table
// present), in the library's order.
QStringList GantroConnectedDevicePaths();

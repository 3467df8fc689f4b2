#pragma once

#include "UloSuite.h"

// The Service menu's long-term lamp test of a Tavio.
class UloSuiteProLamp : public UloSuite
{
    Q_OBJECT

public:
    UloSuiteProLamp(QObject* parentWidget, const QString& devicePath);

    void BuildTests() override;
};

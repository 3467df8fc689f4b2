/*
 * Builds the Service menu's long-term lamp run: the intro, open, info and button tests of the
 * Tavio run, then the lamp test in place of the measurement tests.
 */
#include "UloSuiteProLamp.h"

#include "TavioTestLamp.h"
#include "TestIntro.h"
#include "UloTestButton.h"
#include "UloTestInfo.h"
#include "UloTestOpen.h"

#include <memory>

UloSuiteProLamp::UloSuiteProLamp(QObject* parentWidget, const QString& devicePath)
    : UloSuite(tr("Tavio long-term lamp test"), "Tavio long-term lamp test", parentWidget, devicePath)
{
}

void UloSuiteProLamp::BuildTests()
{
    AddTest(std::make_shared<TestIntro>(this));
    AddTest(std::make_shared<UloTestOpen>(this));
    AddTest(std::make_shared<UloTestInfo>(this));
    AddTest(std::make_shared<UloTestButton>(this));
    AddTest(std::make_shared<TavioTestLamp>(this));
}

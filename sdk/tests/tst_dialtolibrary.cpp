// The run-time binding of the Dialto library: a missing library or entry
// point answers a clean failure that says what is missing, and the version
// line is empty; a present library answers through it.

#include "DialtoLibrary.h"

#include <QtTest>

using Ombrix::DeviceDriver::Dialto::DialtoLibrary;

// Each slot reloads the singleton with ReloadForTesting before calling Instance(), so no slot
// depends on the library an earlier slot left loaded.
class DialtoLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void missingLibraryFailsEveryCall()
    {
        DialtoLibrary::ReloadForTesting("NoSuchDialto");
        DialtoLibrary& dialto = DialtoLibrary::Instance();
        QVERIFY(!dialto.Loaded());
        QCOMPARE(dialto.GetOption("SDKVersion"), QString());
        // Calls that read a state answer DIALTO_ERR_NOT_CONNECTED, commands answer
        // DIALTO_ERR_EXCEPTION, and the sample count is 0.
        QCOMPARE(dialto.GetConnectionStatus(), int(DIALTO_ERR_NOT_CONNECTED));
        QCOMPARE(dialto.GetButtonState(), int(DIALTO_ERR_NOT_CONNECTED));
        QCOMPARE(dialto.GetDialPosition(), int(DIALTO_ERR_NOT_CONNECTED));
        QCOMPARE(dialto.SetOption("Reset", "All"), int(DIALTO_ERR_EXCEPTION));
        QCOMPARE(dialto.Calibrate(), int(DIALTO_ERR_EXCEPTION));
        float values[3] = {1, 2, 3};
        QCOMPARE(dialto.GetResult(values, 0), int(DIALTO_ERR_EXCEPTION));
        QCOMPARE(dialto.GetSampleCount(), 0);
        QCOMPARE(dialto.RegisterEventHandler(nullptr, nullptr), int(DIALTO_ERR_EXCEPTION));
        QCOMPARE(dialto.ReleaseEventHandler(0), int(DIALTO_ERR_EXCEPTION));
        QCOMPARE(dialto.Private(DIALTO_PRIVATE_RAW_ACCESS, nullptr), int(DIALTO_ERR_EXCEPTION));
        // The last error names the missing library, and its number reads back as the string "15".
        QVERIFY(dialto.GetOption("LastErrorText").startsWith("library not found: NoSuchDialto"));
        QCOMPARE(dialto.GetOption("LastErrorNumber"), QString("15"));
    }

    void missingEntryPointIsNamed()
    {
        // FakeDialto exports only DialtoGetOption and DialtoGetConnectionStatus, so
        // TriggerMeasurement finds no entry point.
        DialtoLibrary::ReloadForTesting("FakeDialto");
        DialtoLibrary& dialto = DialtoLibrary::Instance();
        QVERIFY(dialto.Loaded());
        QCOMPARE(dialto.GetOption("SDKVersion"), QString("9.9.2"));
        QCOMPARE(dialto.GetConnectionStatus(), 0);
        QCOMPARE(dialto.TriggerMeasurement(), int(DIALTO_ERR_EXCEPTION));
        QCOMPARE(dialto.GetOption("LastErrorText"),
                 QString("entry point not found: DialtoTriggerMeasurement in FakeDialto"));
        // A call that reached the library makes its own last error count again.
        QCOMPARE(dialto.GetConnectionStatus(), 0);
        QCOMPARE(dialto.GetOption("LastErrorText"), QString("fake error"));
    }

    void benchStandInAnswers()
    {
        // The name "Dialto" reports IsStandIn. Its version line ends in "(virtual bench)", and it
        // refuses an unknown option key and names that key in its last error.
        DialtoLibrary::ReloadForTesting("Dialto");
        DialtoLibrary& dialto = DialtoLibrary::Instance();
        QVERIFY(dialto.IsStandIn());
        QVERIFY(dialto.GetOption("SDKVersion").endsWith("(virtual bench)"));
        QCOMPARE(dialto.SetOption("NoSuchKey", "x"), int(DIALTO_ERR_INVALID_ARGUMENT));
        QVERIFY(dialto.GetOption("LastErrorText").contains("NoSuchKey"));
    }
};

QTEST_GUILESS_MAIN(DialtoLibraryTest)
#include "tst_dialtolibrary.moc"

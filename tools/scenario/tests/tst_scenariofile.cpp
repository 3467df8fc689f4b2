// Reading scenario files: what a scenario says, and the messages for the
// mistakes people make in them.

#include "ReportMask.h"
#include "ScenarioFile.h"

#include <QtTest>

using namespace Kalvex::Scenario;

// ScenarioFileTest hands JSON text straight to ParseScenario under the name "s.json". Every error
// it expects begins with that name, then a dotted path to the offending key such as
// "rules[0].do[0].delay", then the reason. A maintainer changing a message or a key path must keep
// that shape.
class ScenarioFileTest : public QObject
{
    Q_OBJECT

private slots:
    // One scenario that uses every section at once, so a key that stops being read shows up as a
    // wrong field here. Any parse error is printed by QVERIFY2.
    void readsAWholeScenario()
    {
        // The Tavio entry names "g" as its table, which refers to the Gantro by its id, and
        // "after": 5000 with "times": 0 is a timed rule.
        const QByteArray json = R"({
          "name": "weak lamp", "timeLimitSeconds": 60, "speed": 50,
          "settings": { "language": "de", "savePath": "/tmp/reports" },
          "bench": { "automaticOperator": true, "instruments": [
            { "id": "g", "type": "Gantro" },
            { "id": "t", "type": "Tavio", "serial": "1", "revision": "C", "table": "g", "faults": ["weak lamp"] } ] },
          "start": { "device": "GantroWithTavio" },
          "rules": [
            { "when": { "shown": "press" }, "do": [ { "operator": "press", "delay": 200 }, { "person": "continue" } ] },
            { "when": { "shown": "ruler" }, "do": [ { "operator": "slide", "distance": 0.4, "duration": 0.09 } ] },
            { "when": { "after": 5000 }, "do": [ { "operator": "unplug", "instrument": "t" } ], "times": 0 } ],
          "afterRun": [ { "openHistory": { "measurement": "Dark level" } }, { "openHistory": { "serial": "7" } } ] })";
        QString error;
        // ParseScenario yields a value tested as a bool and read through ->, and on failure it
        // fills error, which QVERIFY2 prints so a broken parse shows its reason.
        const auto scenario = ParseScenario(json, "s.json", &error);
        QVERIFY2(scenario, qPrintable(error));
        QCOMPARE(scenario->language, QString("de"));
        QCOMPARE(scenario->speed, 50.0);
        QVERIFY(scenario->automaticOperator);
        QCOMPARE(scenario->instruments.size(), size_t(2));
        QCOMPARE(scenario->instruments[1].table, QString("g"));
        QCOMPARE(scenario->instruments[1].faults, QStringList{"weak lamp"});
        QCOMPARE(scenario->rules.size(), size_t(3));
        // A delay is given in milliseconds and kept as is: 200 stays 200.
        QCOMPARE(scenario->rules[0].actions[0].delayMs, qint64(200));
        QCOMPARE(scenario->rules[0].actions[1].actor, Action::Actor::Person);
        // A press given no duration reads back as -1.
        QCOMPARE(scenario->rules[0].actions[0].durationMs, qint64(-1));
        // A slide's duration is written in seconds and stored in milliseconds: 0.09 s becomes 90
        // ms.
        QCOMPARE(scenario->rules[1].actions[0].durationMs, qint64(90));
        QCOMPARE(scenario->rules[2].trigger.kind, Trigger::Kind::After);
        // "times": 0 is accepted and kept as 0; the upper bound of 10000 is checked in
        // numbersStayInRange.
        QCOMPARE(scenario->rules[2].times, 0);
        QCOMPARE(scenario->afterRun.size(), size_t(2));
        QCOMPARE(scenario->afterRun[0].measurement, QString("Dark level"));
        // An openHistory step that names only a measurement leaves serial empty, and the next step
        // names only a serial.
        QVERIFY(scenario->afterRun[0].serial.isEmpty());
        QCOMPARE(scenario->afterRun[1].serial, QString("7"));
    }

    // Each row must fail to parse, and its message only has to be contained in the error, so rows
    // check a prefix rather than the whole text.
    void mistakesNameThePlaceAndTheReason_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("broken JSON") << QByteArray("{\n \"start\": {\n }, }") << "s.json: line 3, column";
        // An empty object fails because start is required.
        QTest::newRow("no start") << QByteArray("{}") << "s.json: start: is missing";
        QTest::newRow("unknown key") << QByteArray(R"({"start":{"device":"Tavio"},"rulez":[]})")
                                     << "s.json: rulez: is not a known key";
        QTest::newRow("unknown instrument type")
            << QByteArray(R"({"start":{"device":"Tavio"},"bench":{"instruments":[{"id":"x","type":"Toaster"}]}})")
            << "s.json: bench.instruments[0].type: must be one of";
        QTest::newRow("same id twice")
            << QByteArray(R"({"start":{"device":"Tavio"},"bench":{"instruments":[{"id":"x","type":"Tavio"},{"id":"x","type":"Gantro"}]}})")
            << "s.json: bench.instruments[1].id: 'x' is used twice";
        QTest::newRow("unknown verb")
            << QByteArray(R"({"start":{"device":"Tavio"},"rules":[{"when":{"shown":"a"},"do":[{"person":"dance"}]}]})")
            << "s.json: rules[0].do[0].person: 'dance' is not one of";
        // This row checks only the reason, not the "s.json:" path before it.
        QTest::newRow("two triggers")
            << QByteArray(R"({"start":{"device":"Tavio"},"rules":[{"when":{"shown":"a","log":"b"},"do":[{"person":"ok"}]}]})")
            << "needs exactly one of shown, log, after or chosen";
        // The "button" verb needs a text key naming the button.
        QTest::newRow("button without text")
            << QByteArray(R"({"start":{"device":"Tavio"},"rules":[{"when":{"shown":"a"},"do":[{"person":"button"}]}]})")
            << "s.json: rules[0].do[0].text: is missing";
        // A duration on any verb other than slide is rejected.
        QTest::newRow("duration of a press")
            << QByteArray(R"({"start":{"device":"Tavio"},"rules":[{"when":{"shown":"a"},"do":[{"operator":"press","duration":1}]}]})")
            << "s.json: rules[0].do[0].duration: is only for slide";
        // A slide needs a duration of at least 0.001 s, that is 1 ms, so 0 is rejected.
        QTest::newRow("slide without time")
            << QByteArray(R"({"start":{"device":"Tavio"},"rules":[{"when":{"shown":"a"},"do":[{"operator":"slide","duration":0}]}]})")
            << "s.json: rules[0].do[0].duration: must be at least 0.001";
        QTest::newRow("negative delay")
            << QByteArray(R"({"start":{"device":"Tavio"},"rules":[{"when":{"shown":"a"},"do":[{"person":"ok","delay":-1}]}]})")
            << "s.json: rules[0].do[0].delay: must be at least 0";
        // An instrument entry rejects "properties" as an unknown key.
        QTest::newRow("key of no bench file")
            << QByteArray(R"({"start":{"device":"Tavio"},"bench":{"instruments":[{"id":"x","type":"Tavio","properties":{}}]}})")
            << "s.json: bench.instruments[0].properties: is not a known key";
        // A Tavio whose table is a Dialto is rejected. The check is made on the bench, but its
        // message must still carry the scenario's name and the path to the offending key.
        QTest::newRow("the bench's check names the scenario")
            << QByteArray(R"({"start":{"device":"Tavio"},"bench":{"instruments":[{"id":"d","type":"Dialto"},{"id":"t","type":"Tavio","table":"d"}]}})")
            << "s.json: bench.instruments[1].table: ";
        QTest::newRow("unknown device type")
            << QByteArray(R"({"start":{"device":"Tavo"}})") << "s.json: start.device: 'Tavo' is not one of";
        QTest::newRow("unknown service")
            << QByteArray(R"({"start":{"device":"Tavio","service":"StartLampTest"}})")
            << "s.json: start.service: 'StartLampTest' is not one of";
        // chosen takes no value other than true; false is an error, not a trigger that never
        // fires.
        QTest::newRow("chosen must be true")
            << QByteArray(R"({"start":{"device":"Tavio"},"rules":[{"when":{"chosen":false},"do":[{"operator":"unplug"}]}]})")
            << "s.json: rules[0].when.chosen: must be true";
        // For an unknown step the message lists the known step names, which here are just
        // openHistory.
        QTest::newRow("unknown step after the run")
            << QByteArray(R"({"start":{"device":"Tavio"},"afterRun":[{"openReport":{}}]})")
            << "s.json: afterRun[0].openReport: is not a known key (known: openHistory)";
        QTest::newRow("unknown key of openHistory")
            << QByteArray(R"({"start":{"device":"Tavio"},"afterRun":[{"openHistory":{"trend":"x"}}]})")
            << "s.json: afterRun[0].openHistory.trend: is not a known key";
        // earlierRuns names a file that is read during parsing, so a file that is not there fails
        // the parse.
        QTest::newRow("earlier runs not there")
            << QByteArray(R"({"start":{"device":"Tavio"},"earlierRuns":"no-such-runs.json"})")
            << "no-such-runs.json' cannot be read";
        // "AAAA" is valid Base64, so only the instrument type rejects this row.
        QTest::newRow("stored data of no Tavio")
            << QByteArray(R"({"start":{"device":"Rolvo"},"bench":{"instruments":[{"id":"r","type":"Rolvo","storedData":"AAAA"}]}})")
            << "s.json: bench.instruments[0].storedData: only a Tavio has stored data";
        // "*" is not a Base64 character, so the stored data cannot be decoded.
        QTest::newRow("stored data no Base64")
            << QByteArray(R"({"start":{"device":"Tavio"},"bench":{"instruments":[{"id":"t","type":"Tavio","storedData":"no*base64"}]}})")
            << "s.json: bench.instruments[0].storedData: must be the memory image in Base64";
        // nth counts matches of a log trigger and is rejected with any other trigger.
        QTest::newRow("nth of no log trigger")
            << QByteArray(R"({"start":{"device":"Tavio"},"rules":[{"when":{"shown":"x","nth":2},"do":[{"person":"ok"}]}]})")
            << "s.json: rules[0].when.nth: is only for log";
        // nth starts at 1, so 0 is rejected.
        QTest::newRow("nth below one")
            << QByteArray(R"({"start":{"device":"Tavio"},"rules":[{"when":{"log":"x","nth":0},"do":[{"person":"stop"}]}]})")
            << "s.json: rules[0].when.nth: must be at least 1";
    }

    // Each row fills one number into a template and expects acceptance when the message is empty,
    // or else an error at that key.
    void numbersStayInRange_data()
    {
        // A scenario with one number set; "@" is replaced by the value.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: accepted
        const QString limit = R"({"timeLimitSeconds":@,"start":{"device":"Tavio"}})";
        // This template sets a one-hour limit, so after may reach 3600 × 1000 = 3600000 ms and no
        // more.
        const QString after = R"({"timeLimitSeconds":3600,"start":{"device":"Tavio"},"rules":[{"when":{"after":@},"do":[{"person":"ok"}]}]})";
        const QString delay = R"({"start":{"device":"Tavio"},"rules":[{"when":{"shown":"a"},"do":[{"person":"ok","delay":@}]}]})";
        const QString times = R"({"start":{"device":"Tavio"},"rules":[{"when":{"shown":"a"},"do":[{"person":"ok"}],"times":@}]})";
        const QString speed = R"({"speed":@,"start":{"device":"Tavio"}})";
        // The time limit runs from 1 to 604800 seconds, which is 7 × 24 × 3600, one week.
        QTest::newRow("time limit of a week") << limit << "604800" << "";
        // 2147484 s × 1000 = 2147484000 ms, which exceeds 2147483647, the largest 32-bit signed
        // value.
        QTest::newRow("time limit that would wrap") << limit << "2147484" << "timeLimitSeconds: must be at most 604800";
        QTest::newRow("time limit zero") << limit << "0" << "timeLimitSeconds: must be at least 1";
        QTest::newRow("after at the time limit") << after << "3600000" << "";
        // 2147483648 is 2^31, which is one more than a 32-bit signed value can hold.
        QTest::newRow("after 2^31 ms") << after << "2147483648" << "rules[0].when.after: must be at most 3600000";
        // With no timeLimitSeconds set, a delay may be at most 600000 ms.
        QTest::newRow("delay past the default limit") << delay << "600001" << "rules[0].do[0].delay: must be at most 600000";
        // A number in exponent form is still checked against the limit of 10000.
        QTest::newRow("times huge") << times << "1e12" << "rules[0].times: must be at most 10000";
        // speed is accepted from 1 to 1000; 0.5 is rejected as slower than real time.
        QTest::newRow("speed 1000") << speed << "1000" << "";
        QTest::newRow("speed too fast") << speed << "30000" << "speed: must be at most 1000";
        QTest::newRow("speed below real time") << speed << "0.5" << "speed: must be at least 1";
    }

    void numbersStayInRange()
    {
        QFETCH(QString, json);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QString error;
        // Every "@" in the template is replaced by the row's value before the text is encoded as
        // UTF-8 and parsed.
        const auto scenario = ParseScenario(QString(json).replace("@", value).toUtf8(), "s.json", &error);
        if (message.isEmpty())
            QVERIFY2(scenario, qPrintable(error));
        else
            QVERIFY2(!scenario && error.contains("s.json: " + message), qPrintable(error));
    }

    // A Gantro firmware must be major.minor with a two-digit minor, each part at most 255,
    // optionally followed by "(N)" where N = major × 256 + minor. For example 1.02 gives 258, and
    // 255.255 gives 65535. Lumeno allows 8 characters, Tavio and Vistro 16, and Dialto and Rolvo
    // accept free text in these rows.
    void firmwareIsOneItsLibraryCanReport_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("message"); // empty: accepted
        const QString gantroForm = "firmware: must be a version such as \"1.02\"";
        QTest::newRow("Gantro as the person reads it") << "Gantro" << "1.02" << "";
        QTest::newRow("Gantro with its number") << "Gantro" << "1.02 (258)" << "";
        QTest::newRow("Gantro highest") << "Gantro" << "255.255 (65535)" << "";
        // "1.2" is rejected because the minor must have two digits.
        QTest::newRow("Gantro minor of one digit") << "Gantro" << "1.2" << gantroForm;
        // 1 × 256 + 2 = 258, so "(259)" does not match its version.
        QTest::newRow("Gantro number that differs") << "Gantro" << "1.02 (259)" << gantroForm;
        QTest::newRow("Gantro minor past a byte") << "Gantro" << "1.256" << gantroForm;
        QTest::newRow("Gantro no version") << "Gantro" << "unknown" << gantroForm;
        QTest::newRow("Lumeno eight characters") << "Lumeno" << "2.03.1xy" << "";
        QTest::newRow("Lumeno nine") << "Lumeno" << "2.03.1xyz" << "firmware: is longer than the 8 characters";
        // "3.6.12-" is 7 characters and "abcdefghi" is 9, so 16 in all, exactly the limit.
        QTest::newRow("Tavio sixteen") << "Tavio" << "3.6.12-abcdefghi" << "";
        QTest::newRow("Vistro seventeen") << "Vistro" << "3.6.12-abcdefghij" << "firmware: is longer than the 16";
        QTest::newRow("Tavio not ASCII") << "Tavio" << "3.6.\u00e9" << "firmware: must be plain ASCII text";
        QTest::newRow("Dialto other edition") << "Dialto" << "2.14.3 B" << "";
        QTest::newRow("Rolvo long text") << "Rolvo" << "2.14.0 build 4711 (beta)" << "";
    }

    void firmwareIsOneItsLibraryCanReport()
    {
        QFETCH(QString, type);
        QFETCH(QString, firmware);
        QFETCH(QString, message);
        // arg fills both "%1" places with the type, so the start device and the instrument agree,
        // and "%2" with the firmware.
        const QString json = QString(R"({"start":{"device":"%1"},"bench":{"instruments":[{"id":"x","type":"%1","firmware":"%2"}]}})")
                                 .arg(type, firmware);
        QString error;
        const auto scenario = ParseScenario(json.toUtf8(), "s.json", &error);
        if (!message.isEmpty()) {
            QVERIFY2(!scenario && error.contains("s.json: bench.instruments[0]." + message), qPrintable(error));
            return;
        }
        QVERIFY2(scenario, qPrintable(error));
        // An accepted firmware is stored exactly as written, including any "(N)" part.
        QCOMPARE(scenario->instruments[0].firmware, firmware);
    }

    void mistakesNameThePlaceAndTheReason()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QString error;
        // The scenario must be rejected, and the error must contain the row's message.
        QVERIFY(!ParseScenario(json, "s.json", &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // MaskedReport replaces the date and time, the platform and the calibration date with
    // placeholders, while the serial number line comes through unchanged.
    void maskingHidesOnlyWhatChangesBetweenRuns()
    {
        const QString report = "General Information\n  Date and Time: 08.12.26 02:40\n"
                               "  Platform: Debian GNU/Linux 12 (bookworm), 64-bit\n"
                               "  Factory calibration: 2021-07-09\n  Serial number Tavio: 1234567\n";
        QCOMPARE(MaskedReport(report), QString("General Information\n  Date and Time: <date and time>\n"
                                               "  Platform: <platform>\n"
                                               "  Factory calibration: <date>\n  Serial number Tavio: 1234567\n"));
    }
};

// QTEST_GUILESS_MAIN runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(ScenarioFileTest)
#include "tst_scenariofile.moc"

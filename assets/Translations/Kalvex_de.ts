<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About %1</source>
        <comment>where %1 could be &apos;Kalvex&apos;</comment>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <comment>%1 application version</comment>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Copyright © 2009-2026 Ombrix</source>
        <translation>Copyright © 2009-2026 Ombrix</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Made by</source>
        <translation>Entwickelt von</translation>
    </message>
    <message>
        <source>Mara Lindqvist, instrument tests</source>
        <translation>Mara Lindqvist, Gerätetests</translation>
    </message>
    <message>
        <source>Tomasz Brandt, application and devices</source>
        <translation>Tomasz Brandt, Anwendung und Geräteanbindung</translation>
    </message>
    <message>
        <source>Ines Okafor, pictures and help</source>
        <translation>Ines Okafor, Grafiken und Hilfe</translation>
    </message>
</context>
<context>
    <name>Autovane</name>
    <message>
        <source>The answer holds no version.</source>
        <translation>Die Antwort enthält keine Versionsangabe.</translation>
    </message>
    <message>
        <source>Update check failed</source>
        <translation>Suche nach Updates fehlgeschlagen</translation>
    </message>
    <message>
        <source>The update service at %1 could not be reached: %2</source>
        <translation>Der Update-Dienst unter %1 ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>%1 %2 is available; you have version %3.</source>
        <translation>%1 %2 ist verfügbar; installiert ist Version %3.</translation>
    </message>
    <message>
        <source>Download it from %1</source>
        <translation>Download: %1</translation>
    </message>
    <message>
        <source>Update available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>No update available</source>
        <translation>Kein Update verfügbar</translation>
    </message>
    <message>
        <source>%1 %2 is the latest version.</source>
        <translation>%1 %2 ist die neueste Version.</translation>
    </message>
    <message>
        <source>Update check unavailable</source>
        <translation>Updateprüfung nicht möglich</translation>
    </message>
    <message>
        <source>No update service is set up. An administrator can name one in the setting &quot;UpdateServer&quot;.</source>
        <translation>Es ist kein Updatedienst eingerichtet. Ein Administrator kann ihn in der Einstellung &quot;UpdateServer&quot; angeben.</translation>
    </message>
</context>
<context>
    <name>DeviceListWidget</name>
    <message>
        <source>No device connected</source>
        <translation>Kein Gerät angeschlossen</translation>
    </message>
</context>
<context>
    <name>DeviceManager</name>
    <message>
        <source>Tavio</source>
        <translation>Tavio</translation>
    </message>
    <message>
        <source>Vistro</source>
        <translation>Vistro</translation>
    </message>
    <message>
        <source>Gantro</source>
        <translation>Gantro</translation>
    </message>
    <message>
        <source>Dialto</source>
        <translation>Dialto</translation>
    </message>
    <message>
        <source>Rolvo</source>
        <translation>Rolvo</translation>
    </message>
    <message>
        <source>Lumeno</source>
        <translation>Lumeno</translation>
    </message>
</context>
<context>
    <name>Dialto</name>
    <message>
        <source>No error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation>Gerät getrennt</translation>
    </message>
    <message>
        <source>Button pressed</source>
        <translation>Taste gedrückt</translation>
    </message>
    <message>
        <source>Button not pressed</source>
        <translation>Taste nicht gedrückt</translation>
    </message>
    <message>
        <source>Button was pressed</source>
        <translation>Taste wurde gedrückt</translation>
    </message>
    <message>
        <source>Substrate position</source>
        <translation>Substratstellung</translation>
    </message>
    <message>
        <source>Calibration position</source>
        <translation>Kalibrierstellung</translation>
    </message>
    <message>
        <source>Projector position</source>
        <translation>Projektorstellung</translation>
    </message>
    <message>
        <source>Ambient position</source>
        <translation>Umgebungslichtstellung</translation>
    </message>
    <message>
        <source>Unknown position</source>
        <translation>Unbekannte Stellung</translation>
    </message>
</context>
<context>
    <name>DialtoButtonPosition</name>
    <message>
        <source>Button and Sensor Position Test</source>
        <translation>Test von Taste und Positionssensor</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Button</source>
        <comment>Name of &apos;measure button test&apos;</comment>
        <translation>Taste</translation>
    </message>
</context>
<context>
    <name>DialtoCalibration</name>
    <message>
        <source>Reflectance calibration</source>
        <translation>Remissionskalibrierung</translation>
    </message>
    <message>
        <source>Emission calibration</source>
        <translation>Emissionskalibrierung</translation>
    </message>
    <message>
        <source>Ambient calibration</source>
        <translation>Umgebungslichtkalibrierung</translation>
    </message>
    <message>
        <source>Calibration Test</source>
        <translation>Kalibriertest</translation>
    </message>
</context>
<context>
    <name>DialtoDeviceDialog</name>
    <message>
        <source>Please press the Dialto button</source>
        <translation>Bitte drücken Sie die Dialto-Taste</translation>
    </message>
    <message>
        <source>Please release the Dialto button</source>
        <translation>Bitte lassen Sie die Dialto-Taste los</translation>
    </message>
    <message>
        <source>Turn your Dialto dial to the down position, and press the Dialto button</source>
        <translation>Drehen Sie das Drehrad des Dialto in die untere Stellung und drücken Sie die Dialto-Taste</translation>
    </message>
    <message>
        <source>Turn your Dialto dial to the calibration position, and press the Dialto button</source>
        <translation>Drehen Sie das Drehrad des Dialto in die Kalibrierstellung und drücken Sie die Dialto-Taste</translation>
    </message>
    <message>
        <source>Turn your Dialto dial to the projector position, and press the Dialto button</source>
        <translation>Drehen Sie das Drehrad des Dialto in die Projektorstellung und drücken Sie die Dialto-Taste</translation>
    </message>
    <message>
        <source>Turn your Dialto dial to the ambient position, and press the Dialto button</source>
        <translation>Drehen Sie das Drehrad des Dialto in die Umgebungslichtstellung und drücken Sie die Dialto-Taste</translation>
    </message>
    <message>
        <source>Abort</source>
        <comment>buttontext</comment>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>DialtoDeviceInfo</name>
    <message>
        <source>Instrument Information</source>
        <translation>Geräteinformationen</translation>
    </message>
    <message>
        <source>: </source>
        <comment>as separator &apos;Serial number: 1234&apos;</comment>
        <translation>: </translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Spectral Module ID</source>
        <translation>Kennung des Spektralmoduls</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Lieferant</translation>
    </message>
    <message>
        <source>Reflectance</source>
        <translation>Remission</translation>
    </message>
    <message>
        <source>Emission</source>
        <translation>Emission</translation>
    </message>
    <message>
        <source>Ambient Light</source>
        <translation>Umgebungslicht</translation>
    </message>
    <message>
        <source>Reflectance Scan</source>
        <translation>Remissionsscan</translation>
    </message>
    <message>
        <source>Measurement Modes</source>
        <translation>Messarten</translation>
    </message>
</context>
<context>
    <name>DialtoEmission</name>
    <message>
        <source>Emission</source>
        <translation>Emission</translation>
    </message>
    <message>
        <source>Prepare Dialto for emission measurement</source>
        <translation>Dialto für die Emissionsmessung vorbereiten</translation>
    </message>
    <message>
        <source>Prepare emission measurement</source>
        <translation>Emissionsmessung vorbereiten</translation>
    </message>
    <message>
        <source>Wrong position</source>
        <translation>Falsche Stellung</translation>
    </message>
    <message>
        <source>Turn your Dialto dial to the down position.</source>
        <translation>Drehen Sie das Drehrad des Dialto in die untere Stellung.</translation>
    </message>
</context>
<context>
    <name>DialtoMeasurements</name>
    <message>
        <source>Measurement Test</source>
        <translation>Messtest</translation>
    </message>
    <message>
        <source>Prepare Measurements</source>
        <translation>Messungen vorbereiten</translation>
    </message>
    <message>
        <source>Instrument Data</source>
        <translation>Gerätedaten</translation>
    </message>
    <message>
        <source>Dark measurement</source>
        <translation>Dunkelmessung</translation>
    </message>
    <message>
        <source>Check electronic noise</source>
        <translation>Elektronisches Rauschen prüfen</translation>
    </message>
    <message>
        <source>Bright measurement</source>
        <translation>Hellmessung</translation>
    </message>
    <message>
        <source>Reflectance drift</source>
        <translation>Remissionsdrift</translation>
    </message>
</context>
<context>
    <name>DialtoReflectance</name>
    <message>
        <source>Reflectance test</source>
        <translation>Remissionstest</translation>
    </message>
    <message>
        <source>Reflectance spot</source>
        <translation>Remissionsmessfleck</translation>
    </message>
    <message>
        <source>Measurement %1</source>
        <translation>Messung %1</translation>
    </message>
    <message>
        <source>Check measurement result</source>
        <translation>Messergebnis prüfen</translation>
    </message>
    <message>
        <source>Reflectance drift</source>
        <translation>Remissionsdrift</translation>
    </message>
    <message>
        <source>Reflectance scan</source>
        <translation>Remissionsscan</translation>
    </message>
</context>
<context>
    <name>DialtoSuite</name>
    <message>
        <source>Dialto Tests</source>
        <translation>Dialto-Tests</translation>
    </message>
    <message>
        <source>Dialto</source>
        <translation>Dialto</translation>
    </message>
</context>
<context>
    <name>EmissionDialog</name>
    <message>
        <source>Please place your Tavio instrument on the screen for emission measurements.</source>
        <translation>Bitte setzen Sie Ihr Tavio für die Emissionsmessung auf den Bildschirm.</translation>
    </message>
    <message>
        <source>Please prepare your Dialto for emission measurement. Make sure that:
- the instrument is in its protective case
- the sliding door is open
- the instrument is hanging on the monitor
- the dial is in the down position.

Click below to continue the test.</source>
        <translation>Bereiten Sie Ihr Dialto für die Emissionsmessung vor. Achten Sie darauf, dass
- das Gerät in seiner Schutzhülle steckt,
- die Schiebetür geöffnet ist,
- das Gerät am Monitor hängt,
- das Drehrad in der unteren Stellung steht.

Klicken Sie unten, um den Test fortzusetzen.</translation>
    </message>
    <message>
        <source>Please place your Lumeno instrument on the screen for emission measurements.</source>
        <translation>Bitte setzen Sie Ihr Lumeno für die Emissionsmessung auf den Bildschirm.</translation>
    </message>
</context>
<context>
    <name>EmissionTest</name>
    <message>
        <source>White measurement</source>
        <translation>Weißmessung</translation>
    </message>
    <message>
        <source>Gray measurement</source>
        <translation>Graumessung</translation>
    </message>
    <message>
        <source>Black measurement</source>
        <translation>Schwarzmessung</translation>
    </message>
    <message>
        <source>Red measurement</source>
        <translation>Rotmessung</translation>
    </message>
    <message>
        <source>Green measurement</source>
        <translation>Grünmessung</translation>
    </message>
    <message>
        <source>Blue measurement</source>
        <translation>Blaumessung</translation>
    </message>
    <message>
        <source>Emission</source>
        <translation>Emission</translation>
    </message>
</context>
<context>
    <name>GantroSuite</name>
    <message>
        <source>Gantro Tests</source>
        <translation>Gantro-Tests</translation>
    </message>
</context>
<context>
    <name>GantroSuiteWhiteTransfer</name>
    <message>
        <source>Gantro White Transfer</source>
        <translation>Gantro-Weißübertragung</translation>
    </message>
</context>
<context>
    <name>GantroTestInfo</name>
    <message>
        <source>Serial number Gantro</source>
        <translation>Seriennummer Gantro</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>Move speed</source>
        <translation>Fahrgeschwindigkeit</translation>
    </message>
    <message>
        <source>Scan speed</source>
        <translation>Scangeschwindigkeit</translation>
    </message>
    <message>
        <source>Last white transfer</source>
        <translation>Letzter Weißabgleich</translation>
    </message>
    <message>
        <source>Absolute home movements</source>
        <translation>Absolute Fahrten in die Ausgangsposition</translation>
    </message>
    <message>
        <source>Absolute movements</source>
        <translation>Absolute Fahrten</translation>
    </message>
    <message>
        <source>Absolute distance</source>
        <translation>Absolute Fahrstrecke</translation>
    </message>
    <message>
        <source>Relative home movements</source>
        <translation>Relative Fahrten in die Ausgangsposition</translation>
    </message>
    <message>
        <source>Relative movements</source>
        <translation>Relative Fahrten</translation>
    </message>
    <message>
        <source>Relative distance</source>
        <translation>Relative Fahrstrecke</translation>
    </message>
    <message>
        <source>Resets</source>
        <translation>Rücksetzungen</translation>
    </message>
    <message>
        <source>Open Gantro instrument</source>
        <translation>Gantro öffnen</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Internal instrument parameters</source>
        <translation>Interne Geräteparameter</translation>
    </message>
</context>
<context>
    <name>GantroTestMeasure</name>
    <message>
        <source>Gantro measure</source>
        <comment>test suite name</comment>
        <translation>Gantro-Messung</translation>
    </message>
    <message>
        <source>Calibration test</source>
        <translation>Kalibrierungstest</translation>
    </message>
    <message>
        <source>Spot measurement test</source>
        <translation>Einzelmessungstest</translation>
    </message>
    <message>
        <source>Scan measurement test</source>
        <translation>Scanmessungstest</translation>
    </message>
</context>
<context>
    <name>GantroTestMount</name>
    <message>
        <source>Tavio connection</source>
        <translation>Tavio-Verbindung</translation>
    </message>
    <message>
        <source>Insert your Tavio into your Gantro instrument.</source>
        <translation>Setzen Sie Ihr Tavio in Ihren Gantro ein.</translation>
    </message>
    <message>
        <source>Mount your Tavio to the Gantro and click &apos;Continue&apos;.</source>
        <translation>Setzen Sie Ihr Tavio in den Gantro ein und klicken Sie auf &apos;Weiter&apos;.</translation>
    </message>
    <message>
        <source>Mount Tavio on Gantro</source>
        <comment>Name of &apos;test&apos;</comment>
        <translation>Tavio in Gantro einsetzen</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Open Tavio</source>
        <translation>Tavio öffnen</translation>
    </message>
</context>
<context>
    <name>GantroTestMove</name>
    <message>
        <source>Gantro mechanic</source>
        <comment>test suite name</comment>
        <translation>Gantro-Mechanik</translation>
    </message>
    <message>
        <source>Reopen</source>
        <translation>Erneut öffnen</translation>
    </message>
    <message>
        <source>Home position test</source>
        <translation>Test der Ausgangsposition</translation>
    </message>
    <message>
        <source>Move test</source>
        <translation>Fahrtest</translation>
    </message>
    <message>
        <source>Position test</source>
        <translation>Positionstest</translation>
    </message>
    <message>
        <source>Electrostatic foil test</source>
        <translation>Test der elektrostatischen Folie</translation>
    </message>
</context>
<context>
    <name>GantroTestOpen</name>
    <message>
        <source>Open Gantro instrument</source>
        <translation>Gantro öffnen</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation>Gerät getrennt</translation>
    </message>
    <message>
        <source>Open instrument</source>
        <translation>Gerät öffnen</translation>
    </message>
</context>
<context>
    <name>GantroWhiteTransfer</name>
    <message>
        <source>Gantro White Transfer</source>
        <translation>Gantro-Weißübertragung</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Multiple Gantro instruments connected</source>
        <translation>Mehrere Gantro-Geräte angeschlossen</translation>
    </message>
    <message>
        <source>Plugin only one Gantro</source>
        <translation>Schließen Sie nur einen Gantro an</translation>
    </message>
    <message>
        <source>Connect Tavio as standalone instrument</source>
        <translation>Tavio als Einzelgerät anschließen</translation>
    </message>
    <message>
        <source>Unplug your Tavio from the Gantro and connect it directly to the computer or USB hub.</source>
        <translation>Nehmen Sie Ihr Tavio aus dem Gantro und schließen Sie es direkt an den Computer oder einen USB-Hub an.</translation>
    </message>
    <message>
        <source>Connect the Tavio directly to the computer or USB hub. Don&apos;t plugin the Tavio to the Gantro.</source>
        <translation>Schließen Sie das Tavio direkt an den Computer oder einen USB-Hub an. Setzen Sie das Tavio nicht in den Gantro ein.</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Tavio disconnected</source>
        <translation>Tavio getrennt</translation>
    </message>
    <message>
        <source>Tavio Calibration</source>
        <translation>Tavio-Kalibrierung</translation>
    </message>
    <message>
        <source>Please make sure the Tavio instrument is placed properly on the matching white tile.
Then press the measurement button on the instrument.</source>
        <translation>Stellen Sie das Tavio richtig auf die zugehörige Weißkachel.
Drücken Sie dann die Messtaste am Gerät.</translation>
    </message>
    <message>
        <source>Calibrating...</source>
        <comment>while instrument is calibrating</comment>
        <translation>Kalibrierung läuft ...</translation>
    </message>
    <message>
        <source>Measure Gantro White Reference</source>
        <translation>Gantro-Weißreferenz messen</translation>
    </message>
    <message>
        <source>Turn the height adjustment wheel of the Gantro clockwise, until the white reference is flat on the base plate.

Place the Tavio on the Gantro white base (parallel to the back end of the base plate).

Press the Tavio button to measure the white base.</source>
        <translation>Drehen Sie das Höhenverstellrad des Gantro im Uhrzeigersinn, bis die Weißreferenz flach auf der Grundplatte liegt.

Stellen Sie das Tavio auf die Gantro-Weißreferenz (parallel zur hinteren Kante der Grundplatte).

Drücken Sie die Taste am Tavio, um die Weißreferenz zu messen.</translation>
    </message>
    <message>
        <source>Measuring...</source>
        <comment>while instrument is measuring</comment>
        <translation>Messung läuft ...</translation>
    </message>
    <message>
        <source>The measured white base is not usable</source>
        <translation>Die gemessene Weißbasis ist nicht verwendbar</translation>
    </message>
    <message>
        <source>Gantro White Reference is too dark.</source>
        <translation>Die Gantro-Weißreferenz ist zu dunkel.</translation>
    </message>
    <message>
        <source>Insert Tavio into Gantro</source>
        <translation>Tavio in den Gantro einsetzen</translation>
    </message>
    <message>
        <source>Disconnect the Tavio with serial number %1 and connect it to the Gantro with serial number %2.</source>
        <translation>Trennen Sie das Tavio mit der Seriennummer %1 und setzen Sie es in den Gantro mit der Seriennummer %2 ein.</translation>
    </message>
    <message>
        <source>Save new White Base in Gantro</source>
        <translation>Neue Weißbasis im Gantro speichern</translation>
    </message>
    <message>
        <source>The Gantro is disconnected. Connect it again to go on, or click &apos;Abort&apos;.</source>
        <translation>Der Gantro ist nicht verbunden. Schließen Sie ihn wieder an, um fortzufahren, oder klicken Sie auf &apos;Abbrechen&apos;.</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message numerus="yes">
        <source>%n run(s)</source>
        <translation>
            <numerusform>%n Lauf</numerusform>
            <numerusform>%n Läufe</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose one instrument (its serial number) to see a trend.</source>
        <translation>Wählen Sie ein Instrument (seine Seriennummer), um einen Trend zu sehen.</translation>
    </message>
    <message>
        <source>No measurements recorded for this instrument.</source>
        <translation>Für dieses Instrument sind keine Messwerte aufgezeichnet.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historie</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>All families</source>
        <translation>Alle Familien</translation>
    </message>
    <message>
        <source>All outcomes</source>
        <translation>Alle Ergebnisse</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Begonnen</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>Familie</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Suite</source>
        <translation>Testfolge</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Arbeitsplatz</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>Suche läuft...</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>My locale</source>
        <translation>de</translation>
    </message>
    <message>
        <source>My language</source>
        <translation>Deutsch</translation>
    </message>
</context>
<context>
    <name>Logger</name>
    <message>
        <source>No file name was given.</source>
        <translation>Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Es ist keine gewöhnliche Datei.</translation>
    </message>
</context>
<context>
    <name>Lumeno2DeviceInfo</name>
    <message>
        <source>Instrument Information</source>
        <translation>Geräteinformationen</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source> (Unsupported Lumeno2)</source>
        <translation> (Nicht unterstütztes Lumeno2)</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>: </source>
        <comment>as separator &apos;Serial number: 1234&apos;</comment>
        <translation>: </translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Device type</source>
        <translation>Gerätetyp</translation>
    </message>
    <message>
        <source>Lumeno Solo</source>
        <translation>Lumeno Solo</translation>
    </message>
    <message>
        <source>Lumeno</source>
        <translation>Lumeno</translation>
    </message>
    <message>
        <source> (Version 2)</source>
        <comment>Lumeno (Version x)</comment>
        <translation> (Version 2)</translation>
    </message>
    <message>
        <source> (Version 1)</source>
        <comment>Lumeno (Version x)</comment>
        <translation> (Version 1)</translation>
    </message>
    <message>
        <source>Measurement Modes</source>
        <translation>Messarten</translation>
    </message>
    <message>
        <source>Emission</source>
        <comment>list of supported measure modes: &apos;Emission, Ambient Light&apos;</comment>
        <translation>Emission</translation>
    </message>
    <message>
        <source>, Ambient Light</source>
        <comment>list of supported measure modes: &apos;Emission, Ambient Light&apos;</comment>
        <translation>, Umgebungslicht</translation>
    </message>
</context>
<context>
    <name>Lumeno2Emission</name>
    <message>
        <source>Emission</source>
        <translation>Emission</translation>
    </message>
    <message>
        <source>Screen type</source>
        <comment>Display type (LCD or CRT)</comment>
        <translation>Bildschirmtyp</translation>
    </message>
    <message>
        <source>LCD</source>
        <translation>LCD</translation>
    </message>
    <message>
        <source>CRT</source>
        <translation>Röhrenbildschirm (CRT)</translation>
    </message>
    <message>
        <source>Please select your screen type:</source>
        <comment>Dialog question. Choices are LCD or CRT</comment>
        <translation>Bitte wählen Sie Ihren Bildschirmtyp:</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Calibrate on plan surface</source>
        <translation>Kalibrierung auf ebener Fläche</translation>
    </message>
    <message>
        <source>Please make sure the Lumeno is on a plan surface!</source>
        <translation>Bitte legen Sie das Lumeno auf eine ebene Fläche!</translation>
    </message>
    <message>
        <source>Prepare Lumeno for emission measurement</source>
        <translation>Lumeno für die Emissionsmessung vorbereiten</translation>
    </message>
    <message>
        <source>Calibrate on white</source>
        <translation>Kalibrierung auf Weiß</translation>
    </message>
</context>
<context>
    <name>Lumeno2SingleTest</name>
    <message>
        <source>The Lumeno was disconnected</source>
        <translation>Das Lumeno wurde getrennt</translation>
    </message>
</context>
<context>
    <name>Lumeno2Suite</name>
    <message>
        <source>Lumeno Tests</source>
        <translation>Lumeno-Tests</translation>
    </message>
    <message>
        <source>Lumeno</source>
        <translation>Lumeno</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>This application performs a functionality check of your Ombrix Ulo color measurement instrument.</source>
        <translation>Diese Anwendung prüft die Funktion Ihres Ombrix-Ulo-Farbmessgeräts.</translation>
    </message>
    <message>
        <source>Please connect your instrument, and press the Start button. During the testing procedure you will be prompted to operate your instrument.</source>
        <translation>Schließen Sie Ihr Gerät an und klicken Sie auf die Start-Schaltfläche. Während der Prüfung werden Sie aufgefordert, Ihr Gerät zu bedienen.</translation>
    </message>
    <message>
        <source>Please follow the instructions carefully.</source>
        <translation>Bitte folgen Sie den Anweisungen genau.</translation>
    </message>
    <message>
        <source>Quit any other applications that may use your Ombrix Ulo instrument.</source>
        <translation>Beenden Sie alle anderen Anwendungen, die Ihr Ombrix-Ulo-Gerät verwenden könnten.</translation>
    </message>
    <message>
        <source>Refer to the application help for additional information about the test and instructions in case of a test failure.</source>
        <translation>Weitere Informationen zur Prüfung und Hinweise für den Fall, dass ein Test fehlschlägt, finden Sie in der Hilfe.</translation>
    </message>
    <message>
        <source>Supported instruments:</source>
        <translation>Unterstützte Geräte:</translation>
    </message>
    <message>
        <source> - Tavio</source>
        <translation> - Tavio</translation>
    </message>
    <message>
        <source> - Gantro</source>
        <translation> - Gantro</translation>
    </message>
    <message>
        <source> - Rolvo</source>
        <translation> - Rolvo</translation>
    </message>
    <message>
        <source> - Lumeno 1 &amp; 2</source>
        <translation> - Lumeno 1 &amp; 2</translation>
    </message>
    <message>
        <source> - Dialto, white and black edition</source>
        <translation> - Dialto, weiße und schwarze Ausführung</translation>
    </message>
    <message>
        <source>Kalvex</source>
        <comment>Application name, Window title</comment>
        <translation>Kalvex</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <comment>Menu title</comment>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Service</source>
        <comment>Menu title</comment>
        <translation>Service</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <comment>Menu title</comment>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>Menu title</comment>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Start Test</source>
        <comment>Menu item</comment>
        <translation>Test &amp;starten</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <comment>shortcut for command &apos;Start Test&apos;</comment>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Stop Test</source>
        <translation>Test &amp;abbrechen</translation>
    </message>
    <message>
        <source>Save &amp;Log As...</source>
        <translation>&amp;Protokoll speichern unter...</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <comment>shortcut for command &apos;Save Log As...&apos;</comment>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <comment>Menu item</comment>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Emergency Restore</source>
        <translation>Notfall-Wiederherstellung</translation>
    </message>
    <message>
        <source>Gantro White Transfer</source>
        <translation>Gantro-Weißübertragung</translation>
    </message>
    <message>
        <source>Tavio long-term lamp tests</source>
        <translation>Tavio-Lampen-Langzeittest</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber Kalvex</translation>
    </message>
    <message>
        <source>Check for &amp;Update...</source>
        <translation>Nach &amp;Updates suchen...</translation>
    </message>
    <message>
        <source>&amp;Support</source>
        <comment>Menu item and toolbar</comment>
        <translation>&amp;Support</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Overall test</source>
        <translation>Gesamttest</translation>
    </message>
    <message>
        <source>Single test</source>
        <translation>Einzeltest</translation>
    </message>
    <message>
        <source>Welcome to %1</source>
        <translation>Willkommen bei %1</translation>
    </message>
    <message>
        <source>The page could not be opened</source>
        <translation>Die Seite konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing, or no program to show it was found.</source>
        <translation>„%1“ fehlt, oder es ist kein Programm vorhanden, das die Seite anzeigen kann.</translation>
    </message>
    <message>
        <source>support.html</source>
        <comment>path to support file</comment>
        <translation>Help/Support_de.html</translation>
    </message>
    <message>
        <source>Log (*.log)</source>
        <translation>Protokoll (*.log)</translation>
    </message>
    <message>
        <source>The report could not be saved</source>
        <translation>Der Bericht konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Writing &quot;%1&quot; failed: %2</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Aborting...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
    <message>
        <source>Test report was not saved</source>
        <translation>Der Prüfbericht wurde nicht gespeichert</translation>
    </message>
    <message>
        <source>Do you want to save the result of the test in a report before exiting?</source>
        <translation>Möchten Sie das Prüfergebnis vor dem Beenden als Bericht speichern?</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;Historie...</translation>
    </message>
    <message>
        <source>History of this instrument</source>
        <translation>Historie dieses Instruments</translation>
    </message>
    <message>
        <source>The record of the run could not be saved</source>
        <translation>Die Aufzeichnung des Laufs konnte nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>RestoreFile</name>
    <message>
        <source>The restore file is empty.</source>
        <translation>Die Wiederherstellungsdatei ist leer.</translation>
    </message>
    <message>
        <source>The file is far too large to be a restore file.</source>
        <translation>Die Datei ist viel zu groß für eine Wiederherstellungsdatei.</translation>
    </message>
    <message>
        <source>The file holds no instrument data.</source>
        <translation>Die Datei enthält keine Gerätedaten.</translation>
    </message>
    <message>
        <source>The file holds the data of more than one instrument. Please save each block in a file of its own.</source>
        <translation>Die Datei enthält die Daten mehrerer Geräte. Bitte speichern Sie jeden Block in einer eigenen Datei.</translation>
    </message>
    <message>
        <source>The restore file is incomplete: it was cut off.</source>
        <translation>Die Wiederherstellungsdatei ist unvollständig: Sie wurde abgeschnitten.</translation>
    </message>
    <message>
        <source>The restore file is damaged: one of its lines was changed.</source>
        <translation>Die Wiederherstellungsdatei ist beschädigt: Eine ihrer Zeilen wurde verändert.</translation>
    </message>
    <message>
        <source>The file holds no instrument data that this program can read.</source>
        <translation>Die Datei enthält keine Gerätedaten, die dieses Programm lesen kann.</translation>
    </message>
    <message>
        <source>The restore file is damaged: its check sum does not match.</source>
        <translation>Die Wiederherstellungsdatei ist beschädigt: Ihre Prüfsumme stimmt nicht.</translation>
    </message>
    <message>
        <source>The restore file was written by a newer program. Please update this program.</source>
        <translation>Die Wiederherstellungsdatei wurde von einem neueren Programm geschrieben. Bitte aktualisieren Sie dieses Programm.</translation>
    </message>
    <message>
        <source>The restore file holds the data of another kind of instrument.</source>
        <translation>Die Wiederherstellungsdatei enthält die Daten einer anderen Geräteart.</translation>
    </message>
    <message>
        <source>The restore file is damaged: its parts name different instruments.</source>
        <translation>Die Wiederherstellungsdatei ist beschädigt: Ihre Teile nennen verschiedene Geräte.</translation>
    </message>
</context>
<context>
    <name>RestoreQuestionDialog</name>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abort</source>
        <comment>buttontext</comment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Choose the restore file</source>
        <translation>Wiederherstellungsdatei wählen</translation>
    </message>
    <message>
        <source>Restore files (*.dump)</source>
        <translation>Wiederherstellungsdateien (*.dump)</translation>
    </message>
</context>
<context>
    <name>RolvoSingleTest</name>
    <message>
        <source>Instrument disconnected</source>
        <translation>Gerät getrennt</translation>
    </message>
</context>
<context>
    <name>RolvoSuite</name>
    <message>
        <source>Rolvo Tests</source>
        <translation>Rolvo-Tests</translation>
    </message>
    <message>
        <source>Rolvo</source>
        <translation>Rolvo</translation>
    </message>
</context>
<context>
    <name>RolvoTestCarriage</name>
    <message>
        <source>Carriage test</source>
        <translation>Test des Schlittens</translation>
    </message>
    <message>
        <source>Take every sheet out of the Rolvo and make sure nothing blocks its carriage.</source>
        <translation>Nehmen Sie jedes Blatt aus dem Rolvo und stellen Sie sicher, dass nichts seinen Schlitten blockiert.</translation>
    </message>
    <message>
        <source>Move home</source>
        <translation>Fahrt in die Ausgangsstellung</translation>
    </message>
    <message>
        <source>The carriage did not reach its home position</source>
        <translation>Der Schlitten hat seine Ausgangsstellung nicht erreicht</translation>
    </message>
</context>
<context>
    <name>RolvoTestChartSensor</name>
    <message>
        <source>Chart sensor test</source>
        <translation>Test des Chartsensors</translation>
    </message>
    <message>
        <source>Push the test chart into the feeder slot until it stops, then pull it out completely.
If the reader still does not notice the chart, please contact Ombrix Customer Service.</source>
        <translation>Schieben Sie die Testchart bis zum Anschlag in den Einzugsschlitz und ziehen Sie sie dann ganz heraus.
Bemerkt der Leser die Chart dennoch nicht, wenden Sie sich bitte an den Ombrix-Kundendienst.</translation>
    </message>
    <message>
        <source>Chart sensor</source>
        <translation>Chartsensor</translation>
    </message>
    <message>
        <source>There is a sheet in the feeder of the Rolvo.
Please pull it out completely.</source>
        <translation>Im Einzug des Rolvo liegt ein Blatt.
Bitte ziehen Sie es ganz heraus.</translation>
    </message>
    <message>
        <source>Please push the test chart into the feeder slot of the Rolvo, printed side up, until it stops.</source>
        <translation>Bitte schieben Sie die Testchart mit der bedruckten Seite nach oben bis zum Anschlag in den Einzugsschlitz des Rolvo.</translation>
    </message>
    <message>
        <source>Now pull the test chart out of the Rolvo completely.</source>
        <translation>Ziehen Sie die Testchart jetzt ganz aus dem Rolvo heraus.</translation>
    </message>
    <message>
        <source>Chart inserted</source>
        <translation>Chart eingeführt</translation>
    </message>
    <message>
        <source>Chart removed</source>
        <translation>Chart entnommen</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Zeitüberschreitung</translation>
    </message>
</context>
<context>
    <name>RolvoTestInfo</name>
    <message>
        <source>Reader information</source>
        <translation>Leserinformationen</translation>
    </message>
    <message>
        <source>Open reader</source>
        <translation>Leser öffnen</translation>
    </message>
    <message>
        <source>This reader is already in use.
Please quit all Ulo applications first.</source>
        <translation>Dieser Leser wird bereits verwendet.
Bitte beenden Sie zuerst alle Ulo-Anwendungen.</translation>
    </message>
    <message>
        <source>Serial number Rolvo</source>
        <translation>Seriennummer Rolvo</translation>
    </message>
    <message>
        <source>The reader reports no serial number</source>
        <translation>Der Leser meldet keine Seriennummer</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware-Version</translation>
    </message>
</context>
<context>
    <name>SingleTest</name>
    <message>
        <source>Please disconnect the instrument, reconnect it and try again. Contact Ombrix Customer Service if this doesn&apos;t solve the issue.</source>
        <translation>Trennen Sie das Gerät vom Computer, schließen Sie es wieder an und versuchen Sie es erneut. Wenn das Problem bleibt, wenden Sie sich an den Ombrix-Kundendienst.</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>TavioTestLamp</name>
    <message>
        <source>Tavio Lamp test</source>
        <translation>Tavio-Lampentest</translation>
    </message>
    <message>
        <source>Wait for %1 minutes</source>
        <translation>%1 Minuten warten</translation>
    </message>
    <message>
        <source>This test will take a few moments.
Please do not touch the instrument and do not use any Ulo application during the test.</source>
        <translation>Dieser Test dauert einige Augenblicke.
Bitte berühren Sie das Gerät nicht und verwenden Sie während des Tests keine Ulo-Anwendung.</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Reflectance long-term drift test</source>
        <translation>Remission Langzeit-Drifttest</translation>
    </message>
</context>
<context>
    <name>TestIntro</name>
    <message>
        <source>General Information</source>
        <translation>Allgemeine Informationen</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Date and Time</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Application version</source>
        <translation>Anwendungsversion</translation>
    </message>
    <message>
        <source>: %1, %2-bit</source>
        <translation>: %1, %2 Bit</translation>
    </message>
    <message>
        <source>SDK version %1</source>
        <translation>SDK-Version %1</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Plattform</translation>
    </message>
</context>
<context>
    <name>TestMissing</name>
    <message>
        <source>No Instrument</source>
        <translation>Kein Gerät</translation>
    </message>
    <message>
        <source>No %1 connected</source>
        <translation>Kein %1 angeschlossen</translation>
    </message>
    <message>
        <source>Please make sure your %1 is properly connected to the computer.</source>
        <translation>Bitte prüfen Sie, ob Ihr %1 richtig an den Computer angeschlossen ist.</translation>
    </message>
</context>
<context>
    <name>TestSuiteMissingDevice</name>
    <message>
        <source>No %1 instrument found</source>
        <translation>Kein %1 gefunden</translation>
    </message>
</context>
<context>
    <name>TestThread</name>
    <message>
        <source>Tavio</source>
        <comment>device name</comment>
        <translation>Tavio</translation>
    </message>
    <message>
        <source>Gantro</source>
        <comment>device name</comment>
        <translation>Gantro</translation>
    </message>
    <message>
        <source>Rolvo</source>
        <comment>device name</comment>
        <translation>Rolvo</translation>
    </message>
    <message>
        <source>Dialto</source>
        <comment>device name</comment>
        <translation>Dialto</translation>
    </message>
    <message>
        <source>Lumeno2</source>
        <comment>device name</comment>
        <translation>Lumeno2</translation>
    </message>
    <message>
        <source>Tip:
%1</source>
        <translation>Tipp:
%1</translation>
    </message>
    <message>
        <source>Repeating test...</source>
        <translation>Test wird wiederholt...</translation>
    </message>
    <message>
        <source>Do you want to repeat this test?</source>
        <translation>Möchten Sie diesen Test wiederholen?</translation>
    </message>
    <message>
        <source>Test failed</source>
        <translation>Test fehlgeschlagen</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>BESTANDEN</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>NICHT BESTANDEN</translation>
    </message>
    <message>
        <source>ABORT</source>
        <translation>ABGEBROCHEN</translation>
    </message>
    <message>
        <source>Unknown Test</source>
        <translation>Unbekannter Test</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Failed run</source>
        <translation>Fehlgeschlagener Lauf</translation>
    </message>
    <message>
        <source>Within the limit</source>
        <translation>Innerhalb der Grenze</translation>
    </message>
    <message>
        <source>Low limit</source>
        <translation>Untere Grenze</translation>
    </message>
    <message>
        <source>High limit</source>
        <translation>Obere Grenze</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
</context>
<context>
    <name>UloDialog</name>
    <message>
        <source>Abort</source>
        <comment>buttontext</comment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>UloResultDisposer</name>
    <message>
        <source>Please make sure that no objects are leaning or resting on the Gantro table.</source>
        <translation>Bitte stellen Sie sicher, dass keine Gegenstände am Gantro-Tisch lehnen oder darauf liegen.</translation>
    </message>
    <message>
        <source>Please make sure that the Tavio is correctly mounted on the Gantro table.</source>
        <translation>Bitte stellen Sie sicher, dass das Tavio richtig auf dem Gantro-Tisch montiert ist.</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Abgebrochen</translation>
    </message>
</context>
<context>
    <name>UloSingleTest</name>
    <message>
        <source>No error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation>Gerät getrennt</translation>
    </message>
    <message>
        <source>Instrument is already in use</source>
        <translation>Gerät wird bereits verwendet</translation>
    </message>
    <message>
        <source>USB power problem</source>
        <translation>Problem mit der USB-Stromversorgung</translation>
    </message>
    <message>
        <source>Insufficient movement</source>
        <translation>Zu wenig Bewegung</translation>
    </message>
    <message>
        <source>Excessive movement</source>
        <translation>Zu viel Bewegung</translation>
    </message>
    <message>
        <source>Early scan start</source>
        <translation>Scan zu früh gestartet</translation>
    </message>
    <message>
        <source>Instrument not moved</source>
        <translation>Gerät nicht bewegt</translation>
    </message>
    <message>
        <source>Instrument corrupted</source>
        <translation>Gerätedaten beschädigt</translation>
    </message>
    <message>
        <source>Wavelength shift</source>
        <translation>Wellenlängenverschiebung</translation>
    </message>
    <message>
        <source>Button pressed</source>
        <translation>Taste gedrückt</translation>
    </message>
    <message>
        <source>Button not pressed</source>
        <translation>Taste nicht gedrückt</translation>
    </message>
    <message>
        <source>Position not reached</source>
        <translation>Position nicht erreicht</translation>
    </message>
    <message>
        <source>Illegal position</source>
        <translation>Ungültige Position</translation>
    </message>
    <message>
        <source>Tavio not mounted properly on Gantro</source>
        <translation>Tavio nicht richtig im Gantro eingesetzt</translation>
    </message>
    <message>
        <source>Gantro white tile dirty</source>
        <translation>Weißkachel des Gantro verschmutzt</translation>
    </message>
    <message>
        <source>Tavio button pressed</source>
        <translation>Tavio-Taste gedrückt</translation>
    </message>
    <message>
        <source>Tavio ready to scan</source>
        <translation>Tavio bereit zum Scannen</translation>
    </message>
    <message>
        <source>Tavio attached</source>
        <translation>Tavio angeschlossen</translation>
    </message>
    <message>
        <source>Tavio disconnected</source>
        <translation>Tavio getrennt</translation>
    </message>
    <message>
        <source>Gantro attached</source>
        <translation>Gantro angeschlossen</translation>
    </message>
    <message>
        <source>Gantro disconnected</source>
        <translation>Gantro getrennt</translation>
    </message>
</context>
<context>
    <name>UloSuite</name>
    <message>
        <source>Tavio Tests</source>
        <translation>Tavio-Tests</translation>
    </message>
    <message>
        <source>Tavio</source>
        <translation>Tavio</translation>
    </message>
</context>
<context>
    <name>UloSuiteEmergencyRestore</name>
    <message>
        <source>Emergency Restore</source>
        <translation>Notfall-Wiederherstellung</translation>
    </message>
</context>
<context>
    <name>UloSuiteProLamp</name>
    <message>
        <source>Tavio long-term lamp test</source>
        <translation>Tavio-Langzeit-Lampentest</translation>
    </message>
</context>
<context>
    <name>UloTestButton</name>
    <message>
        <source>Button test</source>
        <translation>Tastentest</translation>
    </message>
    <message>
        <source>Press the measurement button on your Tavio.</source>
        <translation>Drücken Sie die Messtaste Ihres Tavio.</translation>
    </message>
    <message>
        <source>Button</source>
        <comment>Name of &apos;button test&apos;</comment>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Please make sure the Tavio instrument is placed properly on the matching white tile.
Then press the measurement button on the instrument.</source>
        <translation>Stellen Sie das Tavio richtig auf die zugehörige Weißkachel.
Drücken Sie dann die Messtaste am Gerät.</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Abgebrochen</translation>
    </message>
</context>
<context>
    <name>UloTestEmission</name>
    <message>
        <source>Emission test</source>
        <translation>Emissionstest</translation>
    </message>
    <message>
        <source>Emission calibration</source>
        <translation>Emissionskalibrierung</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>Check if the Tavio is positioned properly on the white tile!
Is the protection slider of the white tile open?</source>
        <translation>Prüfen Sie, ob das Tavio richtig auf der Weißkachel steht.
Ist der Schutzschieber der Weißkachel geöffnet?</translation>
    </message>
    <message>
        <source>Prepare the instrument for emission measurement</source>
        <translation>Gerät für die Emissionsmessung vorbereiten</translation>
    </message>
</context>
<context>
    <name>UloTestInfo</name>
    <message>
        <source>Instrument information</source>
        <translation>Geräteinformationen</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>Revision</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>CPLD version</source>
        <translation>CPLD-Version</translation>
    </message>
    <message>
        <source>Dark measurement count</source>
        <translation>Anzahl Dunkelmessungen</translation>
    </message>
    <message>
        <source>Spot measurement count</source>
        <translation>Anzahl Einzelmessungen</translation>
    </message>
    <message>
        <source>Scan measurement count</source>
        <translation>Anzahl Scanmessungen</translation>
    </message>
    <message>
        <source>Spectral Module ID</source>
        <translation>Kennung des Spektralmoduls</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Lieferant</translation>
    </message>
    <message>
        <source>Warranty start date</source>
        <translation>Garantiebeginn</translation>
    </message>
    <message>
        <source>Recertification date</source>
        <translation>Rezertifizierungsdatum</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Instrument inspection</source>
        <translation>Geräteprüfung</translation>
    </message>
    <message>
        <source>Serial number Tavio</source>
        <translation>Seriennummer Tavio</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Tavio</source>
        <translation>Tavio</translation>
    </message>
    <message>
        <source>Vistro</source>
        <translation>Vistro</translation>
    </message>
    <message>
        <source>Tavio (M2 only)</source>
        <translation>Tavio (nur M2)</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Lamp burning time</source>
        <translation>Lampenbrenndauer</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <comment>time in seconds, eg. 354 seconds</comment>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>Factory calibration</source>
        <translation>Werkskalibrierung</translation>
    </message>
</context>
<context>
    <name>UloTestNoise</name>
    <message>
        <source>Noise Tests</source>
        <translation>Rauschtests</translation>
    </message>
    <message>
        <source>Dark measurement</source>
        <translation>Dunkelmessung</translation>
    </message>
    <message>
        <source>Noise measurements</source>
        <translation>Rauschmessungen</translation>
    </message>
    <message>
        <source>Noise result</source>
        <translation>Rauschergebnis</translation>
    </message>
</context>
<context>
    <name>UloTestOpen</name>
    <message>
        <source>Open instrument</source>
        <translation>Gerät öffnen</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation>Gerät getrennt</translation>
    </message>
    <message>
        <source>This instrument is corrupted.
Please contact Ombrix Customer Service.</source>
        <translation>Die Gerätedaten sind beschädigt.
Bitte wenden Sie sich an den Ombrix-Kundendienst.</translation>
    </message>
    <message>
        <source>Instrument corrupted</source>
        <translation>Gerätedaten beschädigt</translation>
    </message>
    <message>
        <source>This instrument is already in use.
Please quit all Ulo applications first.</source>
        <translation>Das Gerät wird bereits verwendet.
Bitte beenden Sie zuerst alle Ulo-Anwendungen.</translation>
    </message>
    <message>
        <source>Instrument is already in use</source>
        <translation>Gerät wird bereits verwendet</translation>
    </message>
</context>
<context>
    <name>UloTestReflectance</name>
    <message>
        <source>Reflectance test</source>
        <translation>Remissionstest</translation>
    </message>
    <message>
        <source>Are the measurement head and the white tile clean?</source>
        <translation>Sind Messkopf und Weißkachel sauber?</translation>
    </message>
    <message>
        <source>Is the protective slider for the white tile open?</source>
        <translation>Ist der Schutzschieber der Weißkachel geöffnet?</translation>
    </message>
    <message>
        <source>Is the Tavio placed on the white tile?</source>
        <translation>Steht das Tavio auf der Weißkachel?</translation>
    </message>
    <message>
        <source>Try the following steps and repeat the test</source>
        <translation>Versuchen Sie Folgendes und wiederholen Sie dann den Test</translation>
    </message>
    <message>
        <source>Close all other applications.</source>
        <translation>Schließen Sie alle anderen Anwendungen.</translation>
    </message>
    <message>
        <source>Disable the sleep mode.</source>
        <translation>Schalten Sie den Energiesparmodus aus.</translation>
    </message>
    <message>
        <source>Connect laptop to power.</source>
        <translation>Schließen Sie den Laptop an das Stromnetz an.</translation>
    </message>
    <message>
        <source>Remove unused PCMCIA cards.</source>
        <translation>Entfernen Sie nicht benötigte PCMCIA-Karten.</translation>
    </message>
    <message>
        <source>Please connect the Tavio directly to a main USB port. Do not connect it to the keyboard or a non powered USB hub.</source>
        <translation>Schließen Sie das Tavio direkt an einen USB-Anschluss des Computers an, nicht an die Tastatur oder einen USB-Hub ohne eigene Stromversorgung.</translation>
    </message>
    <message>
        <source>Tavio Calibration</source>
        <translation>Tavio-Kalibrierung</translation>
    </message>
    <message>
        <source>Restoring standard lamp conditions. This is infrequently necessary. Please leave the instrument on the white tile during the process.</source>
        <translation>Die Standard-Lampenbedingungen werden wiederhergestellt. Das ist nur selten nötig. Lassen Sie das Gerät währenddessen auf der Weißkachel stehen.</translation>
    </message>
    <message>
        <source>Reflectance Spot calibration</source>
        <translation>Kalibrierung Remission Einzelmessung</translation>
    </message>
    <message>
        <source>Reflectance Spot measurement %1</source>
        <comment>number, eg 3</comment>
        <translation>Remission Einzelmessung %1</translation>
    </message>
    <message>
        <source>Lamp test</source>
        <translation>Lampentest</translation>
    </message>
    <message>
        <source>Reflectance drift test</source>
        <translation>Remission Drifttest</translation>
    </message>
    <message>
        <source>Reflectance Scan calibration</source>
        <translation>Kalibrierung Remission Scan</translation>
    </message>
    <message>
        <source>Dual Reflectance Spot calibration</source>
        <translation>Kalibrierung Dual-Remission Einzelmessung</translation>
    </message>
    <message>
        <source>Dual Reflectance Spot test</source>
        <translation>Test Dual-Remission Einzelmessung</translation>
    </message>
    <message>
        <source>Dual Reflectance Scan calibration</source>
        <translation>Kalibrierung Dual-Remission Scan</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Abgebrochen</translation>
    </message>
</context>
<context>
    <name>UloTestRestore</name>
    <message>
        <source>Emergency restore</source>
        <translation>Notfall-Wiederherstellung</translation>
    </message>
    <message>
        <source>Use the restore file that Ombrix Customer Service sent for this instrument, or a block of instrument data cut from an earlier report of this instrument.</source>
        <translation>Verwenden Sie die Wiederherstellungsdatei, die der Ombrix-Kundendienst für dieses Gerät gesendet hat, oder einen Block Gerätedaten aus einem früheren Bericht dieses Geräts.</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation>Gerät getrennt</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Please enter the serial number of the Tavio. It is printed on the label under the instrument.</source>
        <translation>Bitte geben Sie die Seriennummer des Tavio ein. Sie steht auf dem Etikett unter dem Gerät.</translation>
    </message>
    <message>
        <source>A serial number has one to eight digits, from 1 to 10000000.</source>
        <translation>Eine Seriennummer hat eine bis acht Ziffern, von 1 bis 10000000.</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Restore file</source>
        <translation>Wiederherstellungsdatei</translation>
    </message>
    <message>
        <source>Please choose the restore file (*.dump) of the Tavio %1.</source>
        <translation>Bitte wählen Sie die Wiederherstellungsdatei (*.dump) des Tavio %1.</translation>
    </message>
    <message>
        <source>There is no file of this name.</source>
        <translation>Eine Datei dieses Namens gibt es nicht.</translation>
    </message>
    <message>
        <source>This file cannot be read.</source>
        <translation>Diese Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>This restore file belongs to the Tavio %1. Please use the file of the Tavio %2.</source>
        <translation>Diese Wiederherstellungsdatei gehört zum Tavio %1. Bitte verwenden Sie die Datei des Tavio %2.</translation>
    </message>
    <message>
        <source>The restore file belongs to another instrument</source>
        <translation>Die Wiederherstellungsdatei gehört zu einem anderen Gerät</translation>
    </message>
    <message>
        <source>Instrument memory</source>
        <translation>Gerätespeicher</translation>
    </message>
    <message>
        <source>The restore file does not fit this instrument&apos;s memory</source>
        <translation>Die Wiederherstellungsdatei passt nicht zum Speicher dieses Geräts</translation>
    </message>
    <message>
        <source>The connected Tavio has the serial number %1. Please connect the Tavio %2 or enter the serial number of the connected one.</source>
        <translation>Das angeschlossene Tavio hat die Seriennummer %1. Bitte schließen Sie das Tavio %2 an oder geben Sie die Seriennummer des angeschlossenen Geräts ein.</translation>
    </message>
    <message>
        <source>The connected instrument has another serial number</source>
        <translation>Das angeschlossene Gerät hat eine andere Seriennummer</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>The instrument&apos;s memory may now be incomplete. Connect the instrument firmly and run the emergency restore again.</source>
        <translation>Der Gerätespeicher ist jetzt möglicherweise unvollständig. Schließen Sie das Gerät fest an und führen Sie die Notfall-Wiederherstellung erneut aus.</translation>
    </message>
    <message>
        <source>Verification</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>The instrument did not keep the data written. Please contact Ombrix Customer Service.</source>
        <translation>Das Gerät hat die geschriebenen Daten nicht behalten. Bitte wenden Sie sich an den Ombrix-Kundendienst.</translation>
    </message>
    <message>
        <source>The instrument&apos;s memory differs from the restore file</source>
        <translation>Der Gerätespeicher weicht von der Wiederherstellungsdatei ab</translation>
    </message>
    <message>
        <source>taken when the instrument failed to open</source>
        <translation>aufgenommen, als sich das Gerät nicht öffnen ließ</translation>
    </message>
    <message>
        <source>Restore file from a failed open</source>
        <translation>Wiederherstellungsdatei eines fehlgeschlagenen Öffnens</translation>
    </message>
    <message>
        <source>This restore file was taken when the instrument failed to open: it is a copy of the memory that already failed. Writing it back is unlikely to make the instrument work again.

Do you want to write it anyway?</source>
        <translation>Diese Wiederherstellungsdatei wurde aufgenommen, als sich das Gerät nicht öffnen ließ: Sie ist eine Kopie des Speichers, der bereits versagt hat. Sie zurückzuschreiben, macht das Gerät kaum wieder funktionsfähig.

Möchten Sie sie trotzdem schreiben?</translation>
    </message>
    <message>
        <source>Write anyway</source>
        <translation>Trotzdem schreiben</translation>
    </message>
    <message>
        <source>Do not write</source>
        <translation>Nicht schreiben</translation>
    </message>
    <message>
        <source>Use the restore file that Ombrix Customer Service sent for this instrument, or a block of instrument data cut from a report in which the instrument opened.</source>
        <translation>Verwenden Sie die Wiederherstellungsdatei, die der Ombrix-Kundendienst für dieses Gerät gesendet hat, oder einen Block Gerätedaten aus einem Bericht, in dem sich das Gerät öffnen ließ.</translation>
    </message>
    <message>
        <source>Not written: the restore file is a copy of the memory that failed</source>
        <translation>Nicht geschrieben: Die Wiederherstellungsdatei ist eine Kopie des Speichers, der versagt hat</translation>
    </message>
    <message>
        <source>The restore file did not repair the instrument. Please contact Ombrix Customer Service.</source>
        <translation>Die Wiederherstellungsdatei hat das Gerät nicht repariert. Bitte wenden Sie sich an den Ombrix-Kundendienst.</translation>
    </message>
    <message>
        <source>The instrument still does not open</source>
        <translation>Das Gerät lässt sich weiterhin nicht öffnen</translation>
    </message>
</context>
<context>
    <name>UloTestZebra</name>
    <message>
        <source>Positioning Sensor Test</source>
        <translation>Test des Positionssensors</translation>
    </message>
    <message>
        <source>Scan with positioning sensors</source>
        <translation>Scan mit Positionssensoren</translation>
    </message>
    <message>
        <source>Place Tavio on the left end of the aluminum ruler.
Press and hold the button.
Slide the Tavio to the right end of the aluminum ruler
and back to the left end.
Release the button.</source>
        <translation>Setzen Sie das Tavio an das linke Ende des Aluminiumlineals.
Halten Sie die Taste gedrückt.
Schieben Sie das Tavio bis zum rechten Ende des Lineals
und zurück zum linken Ende.
Lassen Sie die Taste los.</translation>
    </message>
    <message>
        <source>Instrument moved too fast</source>
        <translation>Gerät zu schnell bewegt</translation>
    </message>
    <message>
        <source> (Moving distance: %1 cm)</source>
        <translation> (Verfahrweg: %1 cm)</translation>
    </message>
    <message>
        <source>Move your Tavio from one end to the other end of the ruler and back.</source>
        <comment>help after test failed</comment>
        <translation>Schieben Sie Ihr Tavio von einem Ende des Lineals zum anderen und wieder zurück.</translation>
    </message>
    <message>
        <source>No movement of your Tavio detected. Make sure you placed your Tavio on the aluminum ruler.</source>
        <comment>help after test failed</comment>
        <translation>Keine Bewegung des Tavio erkannt. Achten Sie darauf, dass Ihr Tavio auf dem Aluminiumlineal steht.</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Abgebrochen</translation>
    </message>
</context>
</TS>

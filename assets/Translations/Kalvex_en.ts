<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About %1</source>
        <comment>where %1 could be &apos;Kalvex&apos;</comment>
        <translation>About %1</translation>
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
        <translation>All rights reserved.</translation>
    </message>
    <message>
        <source>Made by</source>
        <translation>Made by</translation>
    </message>
    <message>
        <source>Mara Lindqvist, instrument tests</source>
        <translation>Mara Lindqvist, instrument tests</translation>
    </message>
    <message>
        <source>Tomasz Brandt, application and devices</source>
        <translation>Tomasz Brandt, application and devices</translation>
    </message>
    <message>
        <source>Ines Okafor, pictures and help</source>
        <translation>Ines Okafor, pictures and help</translation>
    </message>
</context>
<context>
    <name>Autovane</name>
    <message>
        <source>The answer holds no version.</source>
        <translation>The answer holds no version.</translation>
    </message>
    <message>
        <source>Update check failed</source>
        <translation>Update check failed</translation>
    </message>
    <message>
        <source>The update service at %1 could not be reached: %2</source>
        <translation>The update service at %1 could not be reached: %2</translation>
    </message>
    <message>
        <source>%1 %2 is available; you have version %3.</source>
        <translation>%1 %2 is available; you have version %3.</translation>
    </message>
    <message>
        <source>Download it from %1</source>
        <translation>Download it from %1</translation>
    </message>
    <message>
        <source>Update available</source>
        <translation>Update available</translation>
    </message>
    <message>
        <source>No update available</source>
        <translation>No update available</translation>
    </message>
    <message>
        <source>%1 %2 is the latest version.</source>
        <translation>%1 %2 is the latest version.</translation>
    </message>
    <message>
        <source>Update check unavailable</source>
        <translation>Update check unavailable</translation>
    </message>
    <message>
        <source>No update service is set up. An administrator can name one in the setting &quot;UpdateServer&quot;.</source>
        <translation>No update service is set up. An administrator can name one in the setting &quot;UpdateServer&quot;.</translation>
    </message>
</context>
<context>
    <name>DeviceListWidget</name>
    <message>
        <source>No device connected</source>
        <translation>No device connected</translation>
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
        <translation>No error</translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation>Instrument disconnected</translation>
    </message>
    <message>
        <source>Button pressed</source>
        <translation>Button pressed</translation>
    </message>
    <message>
        <source>Button not pressed</source>
        <translation>Button not pressed</translation>
    </message>
    <message>
        <source>Button was pressed</source>
        <translation>Button was pressed</translation>
    </message>
    <message>
        <source>Substrate position</source>
        <translation>Substrate position</translation>
    </message>
    <message>
        <source>Calibration position</source>
        <translation>Calibration position</translation>
    </message>
    <message>
        <source>Projector position</source>
        <translation>Projector position</translation>
    </message>
    <message>
        <source>Ambient position</source>
        <translation>Ambient position</translation>
    </message>
    <message>
        <source>Unknown position</source>
        <translation>Unknown position</translation>
    </message>
</context>
<context>
    <name>DialtoButtonPosition</name>
    <message>
        <source>Button and Sensor Position Test</source>
        <translation>Button and Sensor Position Test</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>Button</source>
        <comment>Name of &apos;measure button test&apos;</comment>
        <translation>Button</translation>
    </message>
</context>
<context>
    <name>DialtoCalibration</name>
    <message>
        <source>Reflectance calibration</source>
        <translation>Reflectance calibration</translation>
    </message>
    <message>
        <source>Emission calibration</source>
        <translation>Emission calibration</translation>
    </message>
    <message>
        <source>Ambient calibration</source>
        <translation>Ambient calibration</translation>
    </message>
    <message>
        <source>Calibration Test</source>
        <translation>Calibration Test</translation>
    </message>
</context>
<context>
    <name>DialtoDeviceDialog</name>
    <message>
        <source>Please press the Dialto button</source>
        <translation>Please press the Dialto button</translation>
    </message>
    <message>
        <source>Please release the Dialto button</source>
        <translation>Please release the Dialto button</translation>
    </message>
    <message>
        <source>Turn your Dialto dial to the down position, and press the Dialto button</source>
        <translation>Turn your Dialto dial to the down position, and press the Dialto button</translation>
    </message>
    <message>
        <source>Turn your Dialto dial to the calibration position, and press the Dialto button</source>
        <translation>Turn your Dialto dial to the calibration position, and press the Dialto button</translation>
    </message>
    <message>
        <source>Turn your Dialto dial to the projector position, and press the Dialto button</source>
        <translation>Turn your Dialto dial to the projector position, and press the Dialto button</translation>
    </message>
    <message>
        <source>Turn your Dialto dial to the ambient position, and press the Dialto button</source>
        <translation>Turn your Dialto dial to the ambient position, and press the Dialto button</translation>
    </message>
    <message>
        <source>Abort</source>
        <comment>buttontext</comment>
        <translation>Abort</translation>
    </message>
</context>
<context>
    <name>DialtoDeviceInfo</name>
    <message>
        <source>Instrument Information</source>
        <translation>Instrument Information</translation>
    </message>
    <message>
        <source>: </source>
        <comment>as separator &apos;Serial number: 1234&apos;</comment>
        <translation>: </translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Spectral Module ID</source>
        <translation>Spectral Module ID</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Reflectance</source>
        <translation>Reflectance</translation>
    </message>
    <message>
        <source>Emission</source>
        <translation>Emission</translation>
    </message>
    <message>
        <source>Ambient Light</source>
        <translation>Ambient Light</translation>
    </message>
    <message>
        <source>Reflectance Scan</source>
        <translation>Reflectance Scan</translation>
    </message>
    <message>
        <source>Measurement Modes</source>
        <translation>Measurement Modes</translation>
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
        <translation>Prepare Dialto for emission measurement</translation>
    </message>
    <message>
        <source>Prepare emission measurement</source>
        <translation>Prepare emission measurement</translation>
    </message>
    <message>
        <source>Wrong position</source>
        <translation>Wrong position</translation>
    </message>
    <message>
        <source>Turn your Dialto dial to the down position.</source>
        <translation>Turn your Dialto dial to the down position.</translation>
    </message>
</context>
<context>
    <name>DialtoMeasurements</name>
    <message>
        <source>Measurement Test</source>
        <translation>Measurement Test</translation>
    </message>
    <message>
        <source>Prepare Measurements</source>
        <translation>Prepare Measurements</translation>
    </message>
    <message>
        <source>Instrument Data</source>
        <translation>Instrument Data</translation>
    </message>
    <message>
        <source>Dark measurement</source>
        <translation>Dark measurement</translation>
    </message>
    <message>
        <source>Check electronic noise</source>
        <translation>Check electronic noise</translation>
    </message>
    <message>
        <source>Bright measurement</source>
        <translation>Bright measurement</translation>
    </message>
    <message>
        <source>Reflectance drift</source>
        <translation>Reflectance drift</translation>
    </message>
</context>
<context>
    <name>DialtoReflectance</name>
    <message>
        <source>Reflectance test</source>
        <translation>Reflectance test</translation>
    </message>
    <message>
        <source>Reflectance spot</source>
        <translation>Reflectance spot</translation>
    </message>
    <message>
        <source>Measurement %1</source>
        <translation>Measurement %1</translation>
    </message>
    <message>
        <source>Check measurement result</source>
        <translation>Check measurement result</translation>
    </message>
    <message>
        <source>Reflectance drift</source>
        <translation>Reflectance drift</translation>
    </message>
    <message>
        <source>Reflectance scan</source>
        <translation>Reflectance scan</translation>
    </message>
</context>
<context>
    <name>DialtoSuite</name>
    <message>
        <source>Dialto Tests</source>
        <translation>Dialto Tests</translation>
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
        <translation>Please place your Tavio instrument on the screen for emission measurements.</translation>
    </message>
    <message>
        <source>Please prepare your Dialto for emission measurement. Make sure that:
- the instrument is in its protective case
- the sliding door is open
- the instrument is hanging on the monitor
- the dial is in the down position.

Click below to continue the test.</source>
        <translation>Please prepare your Dialto for emission measurement. Make sure that:
- the instrument is in its protective case
- the sliding door is open
- the instrument is hanging on the monitor
- the dial is in the down position.

Click below to continue the test.</translation>
    </message>
    <message>
        <source>Please place your Lumeno instrument on the screen for emission measurements.</source>
        <translation>Please place your Lumeno instrument on the screen for emission measurements.</translation>
    </message>
</context>
<context>
    <name>EmissionTest</name>
    <message>
        <source>White measurement</source>
        <translation>White measurement</translation>
    </message>
    <message>
        <source>Gray measurement</source>
        <translation>Gray measurement</translation>
    </message>
    <message>
        <source>Black measurement</source>
        <translation>Black measurement</translation>
    </message>
    <message>
        <source>Red measurement</source>
        <translation>Red measurement</translation>
    </message>
    <message>
        <source>Green measurement</source>
        <translation>Green measurement</translation>
    </message>
    <message>
        <source>Blue measurement</source>
        <translation>Blue measurement</translation>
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
        <translation>Gantro Tests</translation>
    </message>
</context>
<context>
    <name>GantroSuiteWhiteTransfer</name>
    <message>
        <source>Gantro White Transfer</source>
        <translation>Gantro White Transfer</translation>
    </message>
</context>
<context>
    <name>GantroTestInfo</name>
    <message>
        <source>Serial number Gantro</source>
        <translation>Serial number Gantro</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Move speed</source>
        <translation>Move speed</translation>
    </message>
    <message>
        <source>Scan speed</source>
        <translation>Scan speed</translation>
    </message>
    <message>
        <source>Last white transfer</source>
        <translation>Last white transfer</translation>
    </message>
    <message>
        <source>Absolute home movements</source>
        <translation>Absolute home movements</translation>
    </message>
    <message>
        <source>Absolute movements</source>
        <translation>Absolute movements</translation>
    </message>
    <message>
        <source>Absolute distance</source>
        <translation>Absolute distance</translation>
    </message>
    <message>
        <source>Relative home movements</source>
        <translation>Relative home movements</translation>
    </message>
    <message>
        <source>Relative movements</source>
        <translation>Relative movements</translation>
    </message>
    <message>
        <source>Relative distance</source>
        <translation>Relative distance</translation>
    </message>
    <message>
        <source>Resets</source>
        <translation>Resets</translation>
    </message>
    <message>
        <source>Open Gantro instrument</source>
        <translation>Open Gantro instrument</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Internal instrument parameters</source>
        <translation>Internal instrument parameters</translation>
    </message>
</context>
<context>
    <name>GantroTestMeasure</name>
    <message>
        <source>Gantro measure</source>
        <comment>test suite name</comment>
        <translation>Gantro measure</translation>
    </message>
    <message>
        <source>Calibration test</source>
        <translation>Calibration test</translation>
    </message>
    <message>
        <source>Spot measurement test</source>
        <translation>Spot measurement test</translation>
    </message>
    <message>
        <source>Scan measurement test</source>
        <translation>Scan measurement test</translation>
    </message>
</context>
<context>
    <name>GantroTestMount</name>
    <message>
        <source>Tavio connection</source>
        <translation>Tavio connection</translation>
    </message>
    <message>
        <source>Insert your Tavio into your Gantro instrument.</source>
        <translation>Insert your Tavio into your Gantro instrument.</translation>
    </message>
    <message>
        <source>Mount your Tavio to the Gantro and click &apos;Continue&apos;.</source>
        <translation>Mount your Tavio to the Gantro and click &apos;Continue&apos;.</translation>
    </message>
    <message>
        <source>Mount Tavio on Gantro</source>
        <comment>Name of &apos;test&apos;</comment>
        <translation>Mount Tavio on Gantro</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Aborted</translation>
    </message>
    <message>
        <source>Open Tavio</source>
        <translation>Open Tavio</translation>
    </message>
</context>
<context>
    <name>GantroTestMove</name>
    <message>
        <source>Gantro mechanic</source>
        <comment>test suite name</comment>
        <translation>Gantro mechanic</translation>
    </message>
    <message>
        <source>Reopen</source>
        <translation>Reopen</translation>
    </message>
    <message>
        <source>Home position test</source>
        <translation>Home position test</translation>
    </message>
    <message>
        <source>Move test</source>
        <translation>Move test</translation>
    </message>
    <message>
        <source>Position test</source>
        <translation>Position test</translation>
    </message>
    <message>
        <source>Electrostatic foil test</source>
        <translation>Electrostatic foil test</translation>
    </message>
</context>
<context>
    <name>GantroTestOpen</name>
    <message>
        <source>Open Gantro instrument</source>
        <translation>Open Gantro instrument</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation>Instrument disconnected</translation>
    </message>
    <message>
        <source>Open instrument</source>
        <translation>Open instrument</translation>
    </message>
</context>
<context>
    <name>GantroWhiteTransfer</name>
    <message>
        <source>Gantro White Transfer</source>
        <translation>Gantro White Transfer</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Multiple Gantro instruments connected</source>
        <translation>Multiple Gantro instruments connected</translation>
    </message>
    <message>
        <source>Plugin only one Gantro</source>
        <translation>Plugin only one Gantro</translation>
    </message>
    <message>
        <source>Connect Tavio as standalone instrument</source>
        <translation>Connect Tavio as standalone instrument</translation>
    </message>
    <message>
        <source>Unplug your Tavio from the Gantro and connect it directly to the computer or USB hub.</source>
        <translation>Unplug your Tavio from the Gantro and connect it directly to the computer or USB hub.</translation>
    </message>
    <message>
        <source>Connect the Tavio directly to the computer or USB hub. Don&apos;t plugin the Tavio to the Gantro.</source>
        <translation>Connect the Tavio directly to the computer or USB hub. Don&apos;t plugin the Tavio to the Gantro.</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Aborted</translation>
    </message>
    <message>
        <source>Tavio disconnected</source>
        <translation>Tavio disconnected</translation>
    </message>
    <message>
        <source>Tavio Calibration</source>
        <translation>Tavio Calibration</translation>
    </message>
    <message>
        <source>Please make sure the Tavio instrument is placed properly on the matching white tile.
Then press the measurement button on the instrument.</source>
        <translation>Please make sure the Tavio instrument is placed properly on the matching white tile.
Then press the measurement button on the instrument.</translation>
    </message>
    <message>
        <source>Calibrating...</source>
        <comment>while instrument is calibrating</comment>
        <translation>Calibrating...</translation>
    </message>
    <message>
        <source>Measure Gantro White Reference</source>
        <translation>Measure Gantro White Reference</translation>
    </message>
    <message>
        <source>Turn the height adjustment wheel of the Gantro clockwise, until the white reference is flat on the base plate.

Place the Tavio on the Gantro white base (parallel to the back end of the base plate).

Press the Tavio button to measure the white base.</source>
        <translation>Turn the height adjustment wheel of the Gantro clockwise, until the white reference is flat on the base plate.

Place the Tavio on the Gantro white base (parallel to the back end of the base plate).

Press the Tavio button to measure the white base.</translation>
    </message>
    <message>
        <source>Measuring...</source>
        <comment>while instrument is measuring</comment>
        <translation>Measuring...</translation>
    </message>
    <message>
        <source>The measured white base is not usable</source>
        <translation>The measured white base is not usable</translation>
    </message>
    <message>
        <source>Gantro White Reference is too dark.</source>
        <translation>Gantro White Reference is too dark.</translation>
    </message>
    <message>
        <source>Insert Tavio into Gantro</source>
        <translation>Insert Tavio into Gantro</translation>
    </message>
    <message>
        <source>Disconnect the Tavio with serial number %1 and connect it to the Gantro with serial number %2.</source>
        <translation>Disconnect the Tavio with serial number %1 and connect it to the Gantro with serial number %2.</translation>
    </message>
    <message>
        <source>Save new White Base in Gantro</source>
        <translation>Save new White Base in Gantro</translation>
    </message>
    <message>
        <source>The Gantro is disconnected. Connect it again to go on, or click &apos;Abort&apos;.</source>
        <translation>The Gantro is disconnected. Connect it again to go on, or click &apos;Abort&apos;.</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message numerus="yes">
        <source>%n run(s)</source>
        <translation>
            <numerusform>%n run</numerusform>
            <numerusform>%n runs</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose one instrument (its serial number) to see a trend.</source>
        <translation>Choose one instrument (its serial number) to see a trend.</translation>
    </message>
    <message>
        <source>No measurements recorded for this instrument.</source>
        <translation>No measurements recorded for this instrument.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>All families</source>
        <translation>All families</translation>
    </message>
    <message>
        <source>All outcomes</source>
        <translation>All outcomes</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>To</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>Suite</source>
        <translation>Suite</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>Searching...</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>My locale</source>
        <translation>en</translation>
    </message>
    <message>
        <source>My language</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>Logger</name>
    <message>
        <source>No file name was given.</source>
        <translation>No file name was given.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>It is not a regular file.</translation>
    </message>
</context>
<context>
    <name>Lumeno2DeviceInfo</name>
    <message>
        <source>Instrument Information</source>
        <translation>Instrument Information</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source> (Unsupported Lumeno2)</source>
        <translation> (Unsupported Lumeno2)</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Serial number</translation>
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
        <translation>Device type</translation>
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
        <translation>Measurement Modes</translation>
    </message>
    <message>
        <source>Emission</source>
        <comment>list of supported measure modes: &apos;Emission, Ambient Light&apos;</comment>
        <translation>Emission</translation>
    </message>
    <message>
        <source>, Ambient Light</source>
        <comment>list of supported measure modes: &apos;Emission, Ambient Light&apos;</comment>
        <translation>, Ambient Light</translation>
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
        <translation>Screen type</translation>
    </message>
    <message>
        <source>LCD</source>
        <translation>LCD</translation>
    </message>
    <message>
        <source>CRT</source>
        <translation>CRT</translation>
    </message>
    <message>
        <source>Please select your screen type:</source>
        <comment>Dialog question. Choices are LCD or CRT</comment>
        <translation>Please select your screen type:</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Calibrate on plan surface</source>
        <translation>Calibrate on plan surface</translation>
    </message>
    <message>
        <source>Please make sure the Lumeno is on a plan surface!</source>
        <translation>Please make sure the Lumeno is on a plan surface!</translation>
    </message>
    <message>
        <source>Prepare Lumeno for emission measurement</source>
        <translation>Prepare Lumeno for emission measurement</translation>
    </message>
    <message>
        <source>Calibrate on white</source>
        <translation>Calibrate on white</translation>
    </message>
</context>
<context>
    <name>Lumeno2SingleTest</name>
    <message>
        <source>The Lumeno was disconnected</source>
        <translation>The Lumeno was disconnected</translation>
    </message>
</context>
<context>
    <name>Lumeno2Suite</name>
    <message>
        <source>Lumeno Tests</source>
        <translation>Lumeno Tests</translation>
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
        <translation>This application performs a functionality check of your Ombrix Ulo color measurement instrument.</translation>
    </message>
    <message>
        <source>Please connect your instrument, and press the Start button. During the testing procedure you will be prompted to operate your instrument.</source>
        <translation>Please connect your instrument, and press the Start button. During the testing procedure you will be prompted to operate your instrument.</translation>
    </message>
    <message>
        <source>Please follow the instructions carefully.</source>
        <translation>Please follow the instructions carefully.</translation>
    </message>
    <message>
        <source>Quit any other applications that may use your Ombrix Ulo instrument.</source>
        <translation>Quit any other applications that may use your Ombrix Ulo instrument.</translation>
    </message>
    <message>
        <source>Refer to the application help for additional information about the test and instructions in case of a test failure.</source>
        <translation>Refer to the application help for additional information about the test and instructions in case of a test failure.</translation>
    </message>
    <message>
        <source>Supported instruments:</source>
        <translation>Supported instruments:</translation>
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
        <translation> - Dialto, white and black edition</translation>
    </message>
    <message>
        <source>Kalvex</source>
        <comment>Application name, Window title</comment>
        <translation>Kalvex</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <comment>Menu title</comment>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Service</source>
        <comment>Menu title</comment>
        <translation>Service</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <comment>Menu title</comment>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>Menu title</comment>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Start Test</source>
        <comment>Menu item</comment>
        <translation>&amp;Start Test</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <comment>shortcut for command &apos;Start Test&apos;</comment>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>&amp;Stop Test</source>
        <translation>&amp;Stop Test</translation>
    </message>
    <message>
        <source>Save &amp;Log As...</source>
        <translation>Save &amp;Log As...</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <comment>shortcut for command &apos;Save Log As...&apos;</comment>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <comment>Menu item</comment>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Emergency Restore</source>
        <translation>Emergency Restore</translation>
    </message>
    <message>
        <source>Gantro White Transfer</source>
        <translation>Gantro White Transfer</translation>
    </message>
    <message>
        <source>Tavio long-term lamp tests</source>
        <translation>Tavio long-term lamp tests</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Check for &amp;Update...</source>
        <translation>Check for &amp;Update...</translation>
    </message>
    <message>
        <source>&amp;Support</source>
        <comment>Menu item and toolbar</comment>
        <translation>&amp;Support</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Overall test</source>
        <translation>Overall test</translation>
    </message>
    <message>
        <source>Single test</source>
        <translation>Single test</translation>
    </message>
    <message>
        <source>Welcome to %1</source>
        <translation>Welcome to %1</translation>
    </message>
    <message>
        <source>The page could not be opened</source>
        <translation>The page could not be opened</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing, or no program to show it was found.</source>
        <translation>&quot;%1&quot; is missing, or no program to show it was found.</translation>
    </message>
    <message>
        <source>support.html</source>
        <comment>path to support file</comment>
        <translation>Help/Support_en.html</translation>
    </message>
    <message>
        <source>Log (*.log)</source>
        <translation>Log (*.log)</translation>
    </message>
    <message>
        <source>The report could not be saved</source>
        <translation>The report could not be saved</translation>
    </message>
    <message>
        <source>Writing &quot;%1&quot; failed: %2</source>
        <translation>Writing &quot;%1&quot; failed: %2</translation>
    </message>
    <message>
        <source>Aborting...</source>
        <translation>Aborting...</translation>
    </message>
    <message>
        <source>Test report was not saved</source>
        <translation>Test report was not saved</translation>
    </message>
    <message>
        <source>Do you want to save the result of the test in a report before exiting?</source>
        <translation>Do you want to save the result of the test in a report before exiting?</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;History...</translation>
    </message>
    <message>
        <source>History of this instrument</source>
        <translation>History of this instrument</translation>
    </message>
    <message>
        <source>The record of the run could not be saved</source>
        <translation>The record of the run could not be saved</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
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
        <translation>The restore file is empty.</translation>
    </message>
    <message>
        <source>The file is far too large to be a restore file.</source>
        <translation>The file is far too large to be a restore file.</translation>
    </message>
    <message>
        <source>The file holds no instrument data.</source>
        <translation>The file holds no instrument data.</translation>
    </message>
    <message>
        <source>The file holds the data of more than one instrument. Please save each block in a file of its own.</source>
        <translation>The file holds the data of more than one instrument. Please save each block in a file of its own.</translation>
    </message>
    <message>
        <source>The restore file is incomplete: it was cut off.</source>
        <translation>The restore file is incomplete: it was cut off.</translation>
    </message>
    <message>
        <source>The restore file is damaged: one of its lines was changed.</source>
        <translation>The restore file is damaged: one of its lines was changed.</translation>
    </message>
    <message>
        <source>The file holds no instrument data that this program can read.</source>
        <translation>The file holds no instrument data that this program can read.</translation>
    </message>
    <message>
        <source>The restore file is damaged: its check sum does not match.</source>
        <translation>The restore file is damaged: its check sum does not match.</translation>
    </message>
    <message>
        <source>The restore file was written by a newer program. Please update this program.</source>
        <translation>The restore file was written by a newer program. Please update this program.</translation>
    </message>
    <message>
        <source>The restore file holds the data of another kind of instrument.</source>
        <translation>The restore file holds the data of another kind of instrument.</translation>
    </message>
    <message>
        <source>The restore file is damaged: its parts name different instruments.</source>
        <translation>The restore file is damaged: its parts name different instruments.</translation>
    </message>
</context>
<context>
    <name>RestoreQuestionDialog</name>
    <message>
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abort</source>
        <comment>buttontext</comment>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Choose the restore file</source>
        <translation>Choose the restore file</translation>
    </message>
    <message>
        <source>Restore files (*.dump)</source>
        <translation>Restore files (*.dump)</translation>
    </message>
</context>
<context>
    <name>RolvoSingleTest</name>
    <message>
        <source>Instrument disconnected</source>
        <translation>Instrument disconnected</translation>
    </message>
</context>
<context>
    <name>RolvoSuite</name>
    <message>
        <source>Rolvo Tests</source>
        <translation>Rolvo Tests</translation>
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
        <translation>Carriage test</translation>
    </message>
    <message>
        <source>Take every sheet out of the Rolvo and make sure nothing blocks its carriage.</source>
        <translation>Take every sheet out of the Rolvo and make sure nothing blocks its carriage.</translation>
    </message>
    <message>
        <source>Move home</source>
        <translation>Move home</translation>
    </message>
    <message>
        <source>The carriage did not reach its home position</source>
        <translation>The carriage did not reach its home position</translation>
    </message>
</context>
<context>
    <name>RolvoTestChartSensor</name>
    <message>
        <source>Chart sensor test</source>
        <translation>Chart sensor test</translation>
    </message>
    <message>
        <source>Push the test chart into the feeder slot until it stops, then pull it out completely.
If the reader still does not notice the chart, please contact Ombrix Customer Service.</source>
        <translation>Push the test chart into the feeder slot until it stops, then pull it out completely.
If the reader still does not notice the chart, please contact Ombrix Customer Service.</translation>
    </message>
    <message>
        <source>Chart sensor</source>
        <translation>Chart sensor</translation>
    </message>
    <message>
        <source>There is a sheet in the feeder of the Rolvo.
Please pull it out completely.</source>
        <translation>There is a sheet in the feeder of the Rolvo.
Please pull it out completely.</translation>
    </message>
    <message>
        <source>Please push the test chart into the feeder slot of the Rolvo, printed side up, until it stops.</source>
        <translation>Please push the test chart into the feeder slot of the Rolvo, printed side up, until it stops.</translation>
    </message>
    <message>
        <source>Now pull the test chart out of the Rolvo completely.</source>
        <translation>Now pull the test chart out of the Rolvo completely.</translation>
    </message>
    <message>
        <source>Chart inserted</source>
        <translation>Chart inserted</translation>
    </message>
    <message>
        <source>Chart removed</source>
        <translation>Chart removed</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Aborted</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
</context>
<context>
    <name>RolvoTestInfo</name>
    <message>
        <source>Reader information</source>
        <translation>Reader information</translation>
    </message>
    <message>
        <source>Open reader</source>
        <translation>Open reader</translation>
    </message>
    <message>
        <source>This reader is already in use.
Please quit all Ulo applications first.</source>
        <translation>This reader is already in use.
Please quit all Ulo applications first.</translation>
    </message>
    <message>
        <source>Serial number Rolvo</source>
        <translation>Serial number Rolvo</translation>
    </message>
    <message>
        <source>The reader reports no serial number</source>
        <translation>The reader reports no serial number</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware version</translation>
    </message>
</context>
<context>
    <name>SingleTest</name>
    <message>
        <source>Please disconnect the instrument, reconnect it and try again. Contact Ombrix Customer Service if this doesn&apos;t solve the issue.</source>
        <translation>Please disconnect the instrument, reconnect it and try again. Contact Ombrix Customer Service if this doesn&apos;t solve the issue.</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Successful</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Fail</translation>
    </message>
</context>
<context>
    <name>TavioTestLamp</name>
    <message>
        <source>Tavio Lamp test</source>
        <translation>Tavio Lamp test</translation>
    </message>
    <message>
        <source>Wait for %1 minutes</source>
        <translation>Wait for %1 minutes</translation>
    </message>
    <message>
        <source>This test will take a few moments.
Please do not touch the instrument and do not use any Ulo application during the test.</source>
        <translation>This test will take a few moments.
Please do not touch the instrument and do not use any Ulo application during the test.</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Aborted</translation>
    </message>
    <message>
        <source>Reflectance long-term drift test</source>
        <translation>Reflectance long-term drift test</translation>
    </message>
</context>
<context>
    <name>TestIntro</name>
    <message>
        <source>General Information</source>
        <translation>General Information</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Date and Time</source>
        <translation>Date and Time</translation>
    </message>
    <message>
        <source>Application version</source>
        <translation>Application version</translation>
    </message>
    <message>
        <source>: %1, %2-bit</source>
        <translation>: %1, %2-bit</translation>
    </message>
    <message>
        <source>SDK version %1</source>
        <translation>SDK version %1</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Platform</translation>
    </message>
</context>
<context>
    <name>TestMissing</name>
    <message>
        <source>No Instrument</source>
        <translation>No Instrument</translation>
    </message>
    <message>
        <source>No %1 connected</source>
        <translation>No %1 connected</translation>
    </message>
    <message>
        <source>Please make sure your %1 is properly connected to the computer.</source>
        <translation>Please make sure your %1 is properly connected to the computer.</translation>
    </message>
</context>
<context>
    <name>TestSuiteMissingDevice</name>
    <message>
        <source>No %1 instrument found</source>
        <translation>No %1 instrument found</translation>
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
        <translation>Tip:
%1</translation>
    </message>
    <message>
        <source>Repeating test...</source>
        <translation>Repeating test...</translation>
    </message>
    <message>
        <source>Do you want to repeat this test?</source>
        <translation>Do you want to repeat this test?</translation>
    </message>
    <message>
        <source>Test failed</source>
        <translation>Test failed</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>PASS</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>FAIL</translation>
    </message>
    <message>
        <source>ABORT</source>
        <translation>ABORT</translation>
    </message>
    <message>
        <source>Unknown Test</source>
        <translation>Unknown Test</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Failed run</source>
        <translation>Failed run</translation>
    </message>
    <message>
        <source>Within the limit</source>
        <translation>Within the limit</translation>
    </message>
    <message>
        <source>Low limit</source>
        <translation>Low limit</translation>
    </message>
    <message>
        <source>High limit</source>
        <translation>High limit</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
</context>
<context>
    <name>UloDialog</name>
    <message>
        <source>Abort</source>
        <comment>buttontext</comment>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>UloResultDisposer</name>
    <message>
        <source>Please make sure that no objects are leaning or resting on the Gantro table.</source>
        <translation>Please make sure that no objects are leaning or resting on the Gantro table.</translation>
    </message>
    <message>
        <source>Please make sure that the Tavio is correctly mounted on the Gantro table.</source>
        <translation>Please make sure that the Tavio is correctly mounted on the Gantro table.</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Aborted</translation>
    </message>
</context>
<context>
    <name>UloSingleTest</name>
    <message>
        <source>No error</source>
        <translation>No error</translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation>Instrument disconnected</translation>
    </message>
    <message>
        <source>Instrument is already in use</source>
        <translation>Instrument is already in use</translation>
    </message>
    <message>
        <source>USB power problem</source>
        <translation>USB power problem</translation>
    </message>
    <message>
        <source>Insufficient movement</source>
        <translation>Insufficient movement</translation>
    </message>
    <message>
        <source>Excessive movement</source>
        <translation>Excessive movement</translation>
    </message>
    <message>
        <source>Early scan start</source>
        <translation>Early scan start</translation>
    </message>
    <message>
        <source>Instrument not moved</source>
        <translation>Instrument not moved</translation>
    </message>
    <message>
        <source>Instrument corrupted</source>
        <translation>Instrument corrupted</translation>
    </message>
    <message>
        <source>Wavelength shift</source>
        <translation>Wavelength shift</translation>
    </message>
    <message>
        <source>Button pressed</source>
        <translation>Button pressed</translation>
    </message>
    <message>
        <source>Button not pressed</source>
        <translation>Button not pressed</translation>
    </message>
    <message>
        <source>Position not reached</source>
        <translation>Position not reached</translation>
    </message>
    <message>
        <source>Illegal position</source>
        <translation>Illegal position</translation>
    </message>
    <message>
        <source>Tavio not mounted properly on Gantro</source>
        <translation>Tavio not mounted properly on Gantro</translation>
    </message>
    <message>
        <source>Gantro white tile dirty</source>
        <translation>Gantro white tile dirty</translation>
    </message>
    <message>
        <source>Tavio button pressed</source>
        <translation>Tavio button pressed</translation>
    </message>
    <message>
        <source>Tavio ready to scan</source>
        <translation>Tavio ready to scan</translation>
    </message>
    <message>
        <source>Tavio attached</source>
        <translation>Tavio attached</translation>
    </message>
    <message>
        <source>Tavio disconnected</source>
        <translation>Tavio disconnected</translation>
    </message>
    <message>
        <source>Gantro attached</source>
        <translation>Gantro attached</translation>
    </message>
    <message>
        <source>Gantro disconnected</source>
        <translation>Gantro disconnected</translation>
    </message>
</context>
<context>
    <name>UloSuite</name>
    <message>
        <source>Tavio Tests</source>
        <translation>Tavio Tests</translation>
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
        <translation>Emergency Restore</translation>
    </message>
</context>
<context>
    <name>UloSuiteProLamp</name>
    <message>
        <source>Tavio long-term lamp test</source>
        <translation>Tavio long-term lamp test</translation>
    </message>
</context>
<context>
    <name>UloTestButton</name>
    <message>
        <source>Button test</source>
        <translation>Button test</translation>
    </message>
    <message>
        <source>Press the measurement button on your Tavio.</source>
        <translation>Press the measurement button on your Tavio.</translation>
    </message>
    <message>
        <source>Button</source>
        <comment>Name of &apos;button test&apos;</comment>
        <translation>Button</translation>
    </message>
    <message>
        <source>Please make sure the Tavio instrument is placed properly on the matching white tile.
Then press the measurement button on the instrument.</source>
        <translation>Please make sure the Tavio instrument is placed properly on the matching white tile.
Then press the measurement button on the instrument.</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Aborted</translation>
    </message>
</context>
<context>
    <name>UloTestEmission</name>
    <message>
        <source>Emission test</source>
        <translation>Emission test</translation>
    </message>
    <message>
        <source>Emission calibration</source>
        <translation>Emission calibration</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>Check if the Tavio is positioned properly on the white tile!
Is the protection slider of the white tile open?</source>
        <translation>Check if the Tavio is positioned properly on the white tile!
Is the protection slider of the white tile open?</translation>
    </message>
    <message>
        <source>Prepare the instrument for emission measurement</source>
        <translation>Prepare the instrument for emission measurement</translation>
    </message>
</context>
<context>
    <name>UloTestInfo</name>
    <message>
        <source>Instrument information</source>
        <translation>Instrument information</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>Revision</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>CPLD version</source>
        <translation>CPLD version</translation>
    </message>
    <message>
        <source>Dark measurement count</source>
        <translation>Dark measurement count</translation>
    </message>
    <message>
        <source>Spot measurement count</source>
        <translation>Spot measurement count</translation>
    </message>
    <message>
        <source>Scan measurement count</source>
        <translation>Scan measurement count</translation>
    </message>
    <message>
        <source>Spectral Module ID</source>
        <translation>Spectral Module ID</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Warranty start date</source>
        <translation>Warranty start date</translation>
    </message>
    <message>
        <source>Recertification date</source>
        <translation>Recertification date</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Instrument inspection</source>
        <translation>Instrument inspection</translation>
    </message>
    <message>
        <source>Serial number Tavio</source>
        <translation>Serial number Tavio</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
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
        <translation>Tavio (M2 only)</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Lamp burning time</source>
        <translation>Lamp burning time</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <comment>time in seconds, eg. 354 seconds</comment>
        <translation>%1 seconds</translation>
    </message>
    <message>
        <source>Factory calibration</source>
        <translation>Factory calibration</translation>
    </message>
</context>
<context>
    <name>UloTestNoise</name>
    <message>
        <source>Noise Tests</source>
        <translation>Noise Tests</translation>
    </message>
    <message>
        <source>Dark measurement</source>
        <translation>Dark measurement</translation>
    </message>
    <message>
        <source>Noise measurements</source>
        <translation>Noise measurements</translation>
    </message>
    <message>
        <source>Noise result</source>
        <translation>Noise result</translation>
    </message>
</context>
<context>
    <name>UloTestOpen</name>
    <message>
        <source>Open instrument</source>
        <translation>Open instrument</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation>Instrument disconnected</translation>
    </message>
    <message>
        <source>This instrument is corrupted.
Please contact Ombrix Customer Service.</source>
        <translation>This instrument is corrupted.
Please contact Ombrix Customer Service.</translation>
    </message>
    <message>
        <source>Instrument corrupted</source>
        <translation>Instrument corrupted</translation>
    </message>
    <message>
        <source>This instrument is already in use.
Please quit all Ulo applications first.</source>
        <translation>This instrument is already in use.
Please quit all Ulo applications first.</translation>
    </message>
    <message>
        <source>Instrument is already in use</source>
        <translation>Instrument is already in use</translation>
    </message>
</context>
<context>
    <name>UloTestReflectance</name>
    <message>
        <source>Reflectance test</source>
        <translation>Reflectance test</translation>
    </message>
    <message>
        <source>Are the measurement head and the white tile clean?</source>
        <translation>Are the measurement head and the white tile clean?</translation>
    </message>
    <message>
        <source>Is the protective slider for the white tile open?</source>
        <translation>Is the protective slider for the white tile open?</translation>
    </message>
    <message>
        <source>Is the Tavio placed on the white tile?</source>
        <translation>Is the Tavio placed on the white tile?</translation>
    </message>
    <message>
        <source>Try the following steps and repeat the test</source>
        <translation>Try the following steps and repeat the test</translation>
    </message>
    <message>
        <source>Close all other applications.</source>
        <translation>Close all other applications.</translation>
    </message>
    <message>
        <source>Disable the sleep mode.</source>
        <translation>Disable the sleep mode.</translation>
    </message>
    <message>
        <source>Connect laptop to power.</source>
        <translation>Connect laptop to power.</translation>
    </message>
    <message>
        <source>Remove unused PCMCIA cards.</source>
        <translation>Remove unused PCMCIA cards.</translation>
    </message>
    <message>
        <source>Please connect the Tavio directly to a main USB port. Do not connect it to the keyboard or a non powered USB hub.</source>
        <translation>Please connect the Tavio directly to a main USB port. Do not connect it to the keyboard or a non powered USB hub.</translation>
    </message>
    <message>
        <source>Tavio Calibration</source>
        <translation>Tavio Calibration</translation>
    </message>
    <message>
        <source>Restoring standard lamp conditions. This is infrequently necessary. Please leave the instrument on the white tile during the process.</source>
        <translation>Restoring standard lamp conditions. This is infrequently necessary. Please leave the instrument on the white tile during the process.</translation>
    </message>
    <message>
        <source>Reflectance Spot calibration</source>
        <translation>Reflectance Spot calibration</translation>
    </message>
    <message>
        <source>Reflectance Spot measurement %1</source>
        <comment>number, eg 3</comment>
        <translation>Reflectance Spot measurement %1</translation>
    </message>
    <message>
        <source>Lamp test</source>
        <translation>Lamp test</translation>
    </message>
    <message>
        <source>Reflectance drift test</source>
        <translation>Reflectance drift test</translation>
    </message>
    <message>
        <source>Reflectance Scan calibration</source>
        <translation>Reflectance Scan calibration</translation>
    </message>
    <message>
        <source>Dual Reflectance Spot calibration</source>
        <translation>Dual Reflectance Spot calibration</translation>
    </message>
    <message>
        <source>Dual Reflectance Spot test</source>
        <translation>Dual Reflectance Spot test</translation>
    </message>
    <message>
        <source>Dual Reflectance Scan calibration</source>
        <translation>Dual Reflectance Scan calibration</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Aborted</translation>
    </message>
</context>
<context>
    <name>UloTestRestore</name>
    <message>
        <source>Emergency restore</source>
        <translation>Emergency restore</translation>
    </message>
    <message>
        <source>Use the restore file that Ombrix Customer Service sent for this instrument, or a block of instrument data cut from an earlier report of this instrument.</source>
        <translation>Use the restore file that Ombrix Customer Service sent for this instrument, or a block of instrument data cut from an earlier report of this instrument.</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation>Instrument disconnected</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Aborted</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Please enter the serial number of the Tavio. It is printed on the label under the instrument.</source>
        <translation>Please enter the serial number of the Tavio. It is printed on the label under the instrument.</translation>
    </message>
    <message>
        <source>A serial number has one to eight digits, from 1 to 10000000.</source>
        <translation>A serial number has one to eight digits, from 1 to 10000000.</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Restore file</source>
        <translation>Restore file</translation>
    </message>
    <message>
        <source>Please choose the restore file (*.dump) of the Tavio %1.</source>
        <translation>Please choose the restore file (*.dump) of the Tavio %1.</translation>
    </message>
    <message>
        <source>There is no file of this name.</source>
        <translation>There is no file of this name.</translation>
    </message>
    <message>
        <source>This file cannot be read.</source>
        <translation>This file cannot be read.</translation>
    </message>
    <message>
        <source>This restore file belongs to the Tavio %1. Please use the file of the Tavio %2.</source>
        <translation>This restore file belongs to the Tavio %1. Please use the file of the Tavio %2.</translation>
    </message>
    <message>
        <source>The restore file belongs to another instrument</source>
        <translation>The restore file belongs to another instrument</translation>
    </message>
    <message>
        <source>Instrument memory</source>
        <translation>Instrument memory</translation>
    </message>
    <message>
        <source>The restore file does not fit this instrument&apos;s memory</source>
        <translation>The restore file does not fit this instrument&apos;s memory</translation>
    </message>
    <message>
        <source>The connected Tavio has the serial number %1. Please connect the Tavio %2 or enter the serial number of the connected one.</source>
        <translation>The connected Tavio has the serial number %1. Please connect the Tavio %2 or enter the serial number of the connected one.</translation>
    </message>
    <message>
        <source>The connected instrument has another serial number</source>
        <translation>The connected instrument has another serial number</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>The instrument&apos;s memory may now be incomplete. Connect the instrument firmly and run the emergency restore again.</source>
        <translation>The instrument&apos;s memory may now be incomplete. Connect the instrument firmly and run the emergency restore again.</translation>
    </message>
    <message>
        <source>Verification</source>
        <translation>Verification</translation>
    </message>
    <message>
        <source>The instrument did not keep the data written. Please contact Ombrix Customer Service.</source>
        <translation>The instrument did not keep the data written. Please contact Ombrix Customer Service.</translation>
    </message>
    <message>
        <source>The instrument&apos;s memory differs from the restore file</source>
        <translation>The instrument&apos;s memory differs from the restore file</translation>
    </message>
    <message>
        <source>taken when the instrument failed to open</source>
        <translation>taken when the instrument failed to open</translation>
    </message>
    <message>
        <source>Restore file from a failed open</source>
        <translation>Restore file from a failed open</translation>
    </message>
    <message>
        <source>This restore file was taken when the instrument failed to open: it is a copy of the memory that already failed. Writing it back is unlikely to make the instrument work again.

Do you want to write it anyway?</source>
        <translation>This restore file was taken when the instrument failed to open: it is a copy of the memory that already failed. Writing it back is unlikely to make the instrument work again.

Do you want to write it anyway?</translation>
    </message>
    <message>
        <source>Write anyway</source>
        <translation>Write anyway</translation>
    </message>
    <message>
        <source>Do not write</source>
        <translation>Do not write</translation>
    </message>
    <message>
        <source>Use the restore file that Ombrix Customer Service sent for this instrument, or a block of instrument data cut from a report in which the instrument opened.</source>
        <translation>Use the restore file that Ombrix Customer Service sent for this instrument, or a block of instrument data cut from a report in which the instrument opened.</translation>
    </message>
    <message>
        <source>Not written: the restore file is a copy of the memory that failed</source>
        <translation>Not written: the restore file is a copy of the memory that failed</translation>
    </message>
    <message>
        <source>The restore file did not repair the instrument. Please contact Ombrix Customer Service.</source>
        <translation>The restore file did not repair the instrument. Please contact Ombrix Customer Service.</translation>
    </message>
    <message>
        <source>The instrument still does not open</source>
        <translation>The instrument still does not open</translation>
    </message>
</context>
<context>
    <name>UloTestZebra</name>
    <message>
        <source>Positioning Sensor Test</source>
        <translation>Positioning Sensor Test</translation>
    </message>
    <message>
        <source>Scan with positioning sensors</source>
        <translation>Scan with positioning sensors</translation>
    </message>
    <message>
        <source>Place Tavio on the left end of the aluminum ruler.
Press and hold the button.
Slide the Tavio to the right end of the aluminum ruler
and back to the left end.
Release the button.</source>
        <translation>Place Tavio on the left end of the aluminum ruler.
Press and hold the button.
Slide the Tavio to the right end of the aluminum ruler
and back to the left end.
Release the button.</translation>
    </message>
    <message>
        <source>Instrument moved too fast</source>
        <translation>Instrument moved too fast</translation>
    </message>
    <message>
        <source> (Moving distance: %1 cm)</source>
        <translation> (Moving distance: %1 cm)</translation>
    </message>
    <message>
        <source>Move your Tavio from one end to the other end of the ruler and back.</source>
        <comment>help after test failed</comment>
        <translation>Move your Tavio from one end to the other end of the ruler and back.</translation>
    </message>
    <message>
        <source>No movement of your Tavio detected. Make sure you placed your Tavio on the aluminum ruler.</source>
        <comment>help after test failed</comment>
        <translation>No movement of your Tavio detected. Make sure you placed your Tavio on the aluminum ruler.</translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation>Aborted</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About %1</source>
        <comment>where %1 could be &apos;Kalvex&apos;</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <comment>%1 application version</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright © 2009-2026 Ombrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Made by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mara Lindqvist, instrument tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tomasz Brandt, application and devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ines Okafor, pictures and help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceListWidget</name>
    <message>
        <source>No device connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceManager</name>
    <message>
        <source>Tavio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vistro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gantro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dialto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lumeno</source>
        <translation type="unfinished"></translation>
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
    <name>Language</name>
    <message>
        <source>My locale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My language</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>This application performs a functionality check of your Ombrix Ulo color measurement instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please connect your instrument, and press the Start button. During the testing procedure you will be prompted to operate your instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please follow the instructions carefully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit any other applications that may use your Ombrix Ulo instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refer to the application help for additional information about the test and instructions in case of a test failure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supported instruments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Tavio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Gantro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Rolvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Lumeno 1 &amp; 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Dialto, white and black edition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kalvex</source>
        <comment>Application name, Window title</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <comment>Menu title</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service</source>
        <comment>Menu title</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <comment>Menu title</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <comment>Menu title</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start Test</source>
        <comment>Menu item</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <comment>shortcut for command &apos;Start Test&apos;</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;Log As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <comment>shortcut for command &apos;Save Log As...&apos;</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <comment>Menu item</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emergency Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gantro White Transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavio long-term lamp tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for &amp;Update...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Support</source>
        <comment>Menu item and toolbar</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overall test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page could not be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing, or no program to show it was found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>support.html</source>
        <comment>path to support file</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log (*.log)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing &quot;%1&quot; failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aborting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test report was not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save the result of the test in a report before exiting?</source>
        <translation type="unfinished"></translation>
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
    <name>SingleTest</name>
    <message>
        <source>Please disconnect the instrument, reconnect it and try again. Contact Ombrix Customer Service if this doesn&apos;t solve the issue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Successful</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestIntro</name>
    <message>
        <source>General Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date and Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: %1, %2-bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SDK version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Platform</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestMissing</name>
    <message>
        <source>No Instrument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No %1 connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please make sure your %1 is properly connected to the computer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestSuiteMissingDevice</name>
    <message>
        <source>No %1 instrument found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestThread</name>
    <message>
        <source>Tavio</source>
        <comment>device name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gantro</source>
        <comment>device name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolvo</source>
        <comment>device name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dialto</source>
        <comment>device name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lumeno2</source>
        <comment>device name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeating test...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to repeat this test?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ABORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Test</source>
        <translation type="unfinished"></translation>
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
    <name>UloSingleTest</name>
    <message>
        <source>No error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument is already in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB power problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insufficient movement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excessive movement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Early scan start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument not moved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument corrupted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wavelength shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button pressed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button not pressed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position not reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illegal position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavio not mounted properly on Gantro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gantro white tile dirty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavio button pressed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavio ready to scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavio attached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavio disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gantro attached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gantro disconnected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UloSuite</name>
    <message>
        <source>Tavio Tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UloTestButton</name>
    <message>
        <source>Button test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press the measurement button on your Tavio.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button</source>
        <comment>Name of &apos;button test&apos;</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please make sure the Tavio instrument is placed properly on the matching white tile.
Then press the measurement button on the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UloTestEmission</name>
    <message>
        <source>Emission test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emission calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check if the Tavio is positioned properly on the white tile!
Is the protection slider of the white tile open?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prepare the instrument for emission measurement</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UloTestInfo</name>
    <message>
        <source>Instrument information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CPLD version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark measurement count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spot measurement count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan measurement count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spectral Module ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warranty start date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recertification date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument inspection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial number Tavio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vistro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavio (M2 only)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lamp burning time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <comment>time in seconds, eg. 354 seconds</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Factory calibration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UloTestNoise</name>
    <message>
        <source>Noise Tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise measurements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise result</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UloTestOpen</name>
    <message>
        <source>Open instrument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This instrument is corrupted.
Please contact Ombrix Customer Service.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument corrupted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This instrument is already in use.
Please quit all Ulo applications first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument is already in use</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UloTestReflectance</name>
    <message>
        <source>Reflectance test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are the measurement head and the white tile clean?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is the protective slider for the white tile open?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is the Tavio placed on the white tile?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try the following steps and repeat the test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close all other applications.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable the sleep mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect laptop to power.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove unused PCMCIA cards.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please connect the Tavio directly to a main USB port. Do not connect it to the keyboard or a non powered USB hub.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavio Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoring standard lamp conditions. This is infrequently necessary. Please leave the instrument on the white tile during the process.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reflectance Spot calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reflectance Spot measurement %1</source>
        <comment>number, eg 3</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lamp test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reflectance drift test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reflectance Scan calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dual Reflectance Spot calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dual Reflectance Spot test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dual Reflectance Scan calibration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UloTestZebra</name>
    <message>
        <source>Positioning Sensor Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan with positioning sensors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place Tavio on the left end of the aluminum ruler.
Press and hold the button.
Slide the Tavio to the right end of the aluminum ruler
and back to the left end.
Release the button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument moved too fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (Moving distance: %1 cm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move your Tavio from one end to the other end of the ruler and back.</source>
        <comment>help after test failed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No movement of your Tavio detected. Make sure you placed your Tavio on the aluminum ruler.</source>
        <comment>help after test failed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aborted</source>
        <comment>test aborted</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

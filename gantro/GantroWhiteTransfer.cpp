#include "GantroWhiteTransfer.h"

#include "GantroSuiteWhiteTransfer.h"
#include "GantroTable.h"
#include "UloDialogUIHelper.h"
#include "UloLibrary.h"
#include "UloLibraryText.h"
#include "UloResultDisposer.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace Ombrix::DeviceDriver::Ulo;

namespace {

constexpr const char* StandalonePicture = "GantroW1.jpg";
constexpr const char* WhiteReferencePicture = "GantroW2.jpg";
// A Tavio alone on the bus, and one open.
constexpr uint32_t Connected = ULO_STATUS_CONNECTED;
constexpr uint32_t Open = ULO_STATUS_OPEN;

// A white reflects a plausible share of the light at every wavelength: more
// than none, at most twice what a perfect white does.
const Kalvex::Limit kWhiteReflectance{0.0, 2.0, false, true};
// The lightness a white reference must exceed.
const Kalvex::Limit kWhiteLightness = Kalvex::Limit::Above(50.0);

// A serial number as the maker issues them: a decimal integer above 100.
bool ValidSerial(const QString& serial)
{
    bool number = false;
    const qlonglong value = serial.trimmed().toLongLong(&number);
    return number && value > 100;
}

} // namespace

GantroWhiteTransfer::GantroWhiteTransfer(TestSuite* suite)
    : UloSingleTest(tr("Gantro White Transfer"), "Gantro White Transfer", suite)
{
}

GantroWhiteTransfer::~GantroWhiteTransfer()
{
    delete dialog;
}

void GantroWhiteTransfer::BuildSteps()
{
    AddStep(&GantroWhiteTransfer::Connection);
    AddStep(&GantroWhiteTransfer::SetUpDialog);
    AddStep(&GantroWhiteTransfer::ConnectStandalone);
    AddStep(&GantroWhiteTransfer::CalibrateTavio);
    AddStep(&GantroWhiteTransfer::MeasureWhiteReference);
    AddStep(&GantroWhiteTransfer::InsertIntoGantro);
    AddStep(&GantroWhiteTransfer::SaveWhiteBase);
}

void GantroWhiteTransfer::Cleanup()
{
    UloLibrary& ulo = UloLibrary::Instance();
    ulo.RegisterDeviceEventHandler(nullptr, nullptr);
    delete dialog;
    dialog = nullptr;
    if (tavio != 0)
        ulo.CloseDevice(tavio);
    if (table != 0)
        ulo.CloseDevice(table);
}

void ULO_CALL GantroWhiteTransfer::DeviceEventHandler(ULO_Handle handle, uint32_t event, void* context)
{
    auto* test = static_cast<GantroWhiteTransfer*>(context);
    test->waits.Notify([test, handle, event] {
        test->devicesChanged = true;
        if (handle != test->tavio || handle == 0)
            return;
        if (event == ULO_EVENT_BUTTON_PRESSED)
            test->buttonPressed = true;
        else if (event == ULO_EVENT_DISCONNECTED)
            test->tavioLeft = true;
        // What a measurement or calibration reports on its way changes
        // nothing; anything else means the Tavio is not where the person
        // presses its button for this step (an attach is a new session).
        else if (event != ULO_EVENT_READY_TO_SCAN && event != ULO_EVENT_LAMP_RESTORATION)
            test->otherEvent = event;
    });
}

void GantroWhiteTransfer::ForgetEvents()
{
    waits.Locked([this] {
        buttonPressed = false;
        tavioLeft = false;
        devicesChanged = false;
        otherEvent = 0;
    });
}

void GantroWhiteTransfer::Listen()
{
    // Registering again tells the library that the program waits for the
    // person now.
    UloLibrary::Instance().RegisterDeviceEventHandler(&GantroWhiteTransfer::DeviceEventHandler, this);
}

bool GantroWhiteTransfer::Connection()
{
    AppendLog(tr("Connection"), "Connection");
    UloLibrary& ulo = UloLibrary::Instance();
    const auto* owner = qobject_cast<GantroSuiteWhiteTransfer*>(OwnerSuite());
    int tables = 0;
    for (ULO_Handle handle : UloDeviceHandles()) {
        if (!(ulo.GetConnectionStatus(handle) & Gantro::TablePresent))
            continue;
        ++tables;
        // A Tavio on the table names the table's path too: only the table's
        // own handle counts.
        if (owner && UloDeviceOption(handle, "ULOT_DevicePath") == owner->TablePath())
            table = handle;
    }
    if (tables > 1) {
        AppendResult(false);
        AppendLog(" (" + tr("Multiple Gantro instruments connected") + ")", " (Multiple Gantro instruments connected)");
        SetTip(tr("Plugin only one Gantro"));
        return false;
    }
    {
        UloResultDisposer disposer(this, false);
        if (!disposer.Check(ulo.OpenDevice(table)))
            return false;
    }
    tableSerial = UloDeviceOption(table, "ULOT_SerialNumber");
    ulo.CloseDevice(table);
    const bool passed = ValidSerial(tableSerial);
    AppendResult(passed);
    if (!passed)
        AppendLog(QString(), " (invalid serial number " + tableSerial + ")");
    return passed;
}

bool GantroWhiteTransfer::SetUpDialog()
{
    dialog = new UloDialogUIHelper;
    MoveToDialogThread(dialog);
    answer.Clear();
    // Before the dialog can be clicked, so that no Continue is missed.
    dialog->SetEventCallback(&DialogAnswer::Record, &answer);
    dialog->Call(&UloDialogUIHelper::CreateDlg, DialogParent(), Name(), QString(StandalonePicture), 0);
    dialog->Call(&UloDialogUIHelper::SetEnableContinueButton, false);
    return true;
}

bool GantroWhiteTransfer::WaitForContinueOrChange()
{
    // The library need not report every device that comes or goes: the
    // devices are listed again at least as often as a wait looks.
    waits.WaitUntil([this] { return aborted || (continueEnabled && answer.ContinueGiven()) || devicesChanged; },
                    LookAgainMs());
    return waits.Locked([this] {
        devicesChanged = false;
        return !aborted && continueEnabled && answer.ContinueGiven();
    });
}

bool GantroWhiteTransfer::ConnectStandalone()
{
    AppendLog(tr("Connect Tavio as standalone instrument"), "Connect Tavio as standalone instrument");
    ForgetEvents();
    UloLibrary& ulo = UloLibrary::Instance();
    const QString help = ulo.GetConnectionStatus(table) == (Gantro::TablePresent | Gantro::SpectroPresent)
                             ? tr("Unplug your Tavio from the Gantro and connect it directly to the computer or "
                                  "USB hub.")
                             : tr("Connect the Tavio directly to the computer or USB hub. Don't plugin the Tavio "
                                  "to the Gantro.");
    dialog->Call(&UloDialogUIHelper::SetHelpImage, QString(StandalonePicture));
    Listen();

    shownHelp.clear();
    bool continued = false;
    while (!aborted && !continued) {
        const bool tableThere = ShowHelpUnlessTableAway(help);
        ULO_Handle found = 0;
        bool emptyTable = false;
        int tables = 0;
        for (ULO_Handle handle : UloDeviceHandles()) {
            const uint32_t status = ulo.GetConnectionStatus(handle);
            if (status == Connected && found == 0)
                found = handle;
            if (status & Gantro::TablePresent)
                ++tables;
            if (status == Gantro::TablePresent)
                emptyTable = true;
        }
        // Only a Tavio of its own, and no table but the empty one picked.
        // The table must be in this very look: a table and the Tavio on it
        // leave one after the other, and a look between the two would
        // otherwise find a Tavio and no table, and offer Continue.
        const bool enable = tableThere && found != 0 && emptyTable && tables == 1;
        waits.Locked([&] {
            tavio = found;
            continueEnabled = enable;
        });
        dialog->Call(&UloDialogUIHelper::SetEnableContinueButton, enable);
        continued = WaitForContinueOrChange();
    }
    AppendResult(continued);
    if (!continued)
        AppendLog(" (" + tr("Aborted", "test aborted") + ")", " (Aborted)");
    return continued;
}

bool GantroWhiteTransfer::TavioGone()
{
    // A Tavio that left without a word is asked for, outside the lock.
    return waits.Locked([this] { return tavioLeft; })
           || (UloLibrary::Instance().GetConnectionStatus(tavio) & Open) == 0;
}

SingleTest::InstrumentLook GantroWhiteTransfer::Tavio()
{
    return {[this] { return TavioGone(); }, [this] { return tavioLeft; }};
}

SingleTest::WaitEnd GantroWhiteTransfer::WaitForButton(const std::function<bool()>& accept)
{
    for (;;) {
        // Stop wins over the Tavio's word at the same look.
        const WaitEnd end = WaitFor([this] { return !aborted && (buttonPressed || otherEvent != 0); },
                                    Kalvex::WaitPoint::Forever, Tavio());
        if (end != WaitEnd::Done)
            return end;
        if (waits.Locked([this] { return otherEvent != 0 && !tavioLeft; }) || TavioGone())
            return WaitEnd::Gone;
        const bool pressed = waits.Locked([this] { return std::exchange(buttonPressed, false); });
        if (pressed && accept())
            return WaitEnd::Done;
    }
}

void GantroWhiteTransfer::LogButtonWaitEnd(WaitEnd end)
{
    AppendResult(false);
    if (end == WaitEnd::Aborted)
        AppendLog(" (" + tr("Aborted", "test aborted") + ")", " (Aborted)");
    else if (waits.Locked([this] { return otherEvent == 0 || tavioLeft; }))
        AppendLog(" (" + tr("Tavio disconnected") + ")", " (Tavio disconnected)");
    else
        AppendLog(QString(), QString(" (Button 'not pressed': %1)").arg(waits.Locked([this] { return otherEvent; })));
}

bool GantroWhiteTransfer::CalibrateTavio()
{
    AppendLog(tr("Tavio Calibration"), "Tavio Calibration");
    ForgetEvents();
    UloLibrary& ulo = UloLibrary::Instance();
    if (ulo.OpenDevice(tavio) != ULO_OK)
        return LibraryFailure();
    tavioSerial = UloDeviceOption(tavio, "SerialNumber");
    if (!ValidSerial(tavioSerial)) {
        AppendResult(false);
        AppendLog(QString(), " (invalid serial number " + tavioSerial + ")");
        return false;
    }
    const QString hardwareRevision = UloDeviceOption(tavio, "HWRevision").trimmed();
    revision = hardwareRevision.isEmpty() ? 'A' : hardwareRevision.at(0).toUpper().toLatin1();
    dialog->Call(&UloDialogUIHelper::SetHelpText,
                 tr("Please make sure the Tavio instrument is placed properly on the matching white tile.\n"
                    "Then press the measurement button on the instrument."));
    dialog->Call(&UloDialogUIHelper::SetVisibleContinueButton, false);
    Listen();

    const WaitEnd end = WaitForButton([] { return true; });
    if (end != WaitEnd::Done) {
        LogButtonWaitEnd(end);
        return false;
    }
    dialog->Call(&UloDialogUIHelper::SetHelpText, tr("Calibrating...", "while instrument is calibrating"));
    if (ulo.SetOption(tavio, "MeasurementMode", "ReflectanceSpot") != ULO_OK || ulo.Calibrate(tavio) != ULO_OK)
        return LibraryFailure();
    AppendResult(true);
    return true;
}

bool GantroWhiteTransfer::JudgeWhiteBase()
{
    // The library writes its values from the start; everything after them
    // must still be untouched.
    uint32_t count = 0;
    while (count < whiteBase.size() && !std::isnan(whiteBase[count]))
        ++count;
    const auto written = whiteBase.begin() + count;
    if (count == 0 || std::any_of(written, whiteBase.end(), [](float value) { return !std::isnan(value); }))
        return false;
    // Every value lies within the limit when the darkest and the brightest do.
    const auto [darkest, brightest] = std::minmax_element(whiteBase.begin(), written);
    const bool dark = Judge("White base lowest reflectance", *darkest, kWhiteReflectance);
    const bool bright = Judge("White base highest reflectance", *brightest, kWhiteReflectance);
    if (!dark || !bright)
        return false;
    whiteBaseCount = count;
    return true;
}

bool GantroWhiteTransfer::MeasureWhiteReference()
{
    AppendLog(tr("Measure Gantro White Reference"), "Measure Gantro White Reference");
    // The calibration's press must not start the measurement.
    ForgetEvents();
    UloLibrary& ulo = UloLibrary::Instance();
    dialog->Call(&UloDialogUIHelper::SetHelpText,
                 tr("Turn the height adjustment wheel of the Gantro clockwise, until the white reference is flat on "
                    "the base plate.\n\nPlace the Tavio on the Gantro white base (parallel to the back end of the "
                    "base plate).\n\nPress the Tavio button to measure the white base."));
    dialog->Call(&UloDialogUIHelper::SetHelpImage, QString(WhiteReferencePicture));
    Listen();

    // A press counts only while the program has the Tavio open.
    const WaitEnd end = WaitForButton([&] { return ulo.GetConnectionStatus(tavio) == Open; });
    if (end != WaitEnd::Done) {
        LogButtonWaitEnd(end);
        return false;
    }
    dialog->Call(&UloDialogUIHelper::SetHelpText, tr("Measuring...", "while instrument is measuring"));
    whiteBase.fill(std::numeric_limits<float>::quiet_NaN());
    if (ulo.TriggerMeasurement(tavio) != ULO_OK || ulo.GetSpectrum(tavio, whiteBase.data(), 0) != ULO_OK)
        return LibraryFailure();
    if (!JudgeWhiteBase()) {
        AppendResult(false);
        AppendLog(" (" + tr("The measured white base is not usable") + ")", " (white base not usable)");
        return false;
    }
    float lab[3] = {0, 0, 0};
    if (ulo.SetOption(tavio, "Colorimetric.Illumination", "D50") != ULO_OK
        || ulo.SetOption(tavio, "Colorimetric.Observer", "TwoDegree") != ULO_OK
        || ulo.SetOption(tavio, "ColorSpaceDescription.Type", "CIELab") != ULO_OK
        || ulo.GetTriStimulus(tavio, lab, 0) != ULO_OK)
        return LibraryFailure();
    const bool passed = Judge("White L*", lab[0], kWhiteLightness);
    AppendResult(passed);
    if (!passed)
        AppendLog(" (" + tr("Gantro White Reference is too dark.") + ")", " (Gantro White Reference is too dark.)");
    return passed;
}

bool GantroWhiteTransfer::InsertIntoGantro()
{
    AppendLog(tr("Insert Tavio into Gantro"), "Insert Tavio into Gantro");
    ForgetEvents();
    UloLibrary& ulo = UloLibrary::Instance();
    const QString help = tr("Disconnect the Tavio with serial number %1 and connect it to the Gantro with serial "
                            "number %2.")
                             .arg(tavioSerial, tableSerial);
    const bool firstGeneration = revision >= 'A' && revision <= 'D';
    dialog->Call(&UloDialogUIHelper::SetHelpImage,
                 QString(firstGeneration ? "Gantro2UloRevA.png" : "Gantro2UloRevE.png"));
    ulo.CloseDevice(tavio);
    waits.Locked([this] {
        tavio = 0;
        continueEnabled = false;
    });
    answer.Clear();
    // The calibration hid Continue; this shows it again, disabled.
    dialog->Call(&UloDialogUIHelper::SetEnableContinueButton, false);

    shownHelp.clear();
    bool continued = false;
    while (!aborted && !continued) {
        ShowHelpUnlessTableAway(help);
        ULO_Handle found = 0;
        for (ULO_Handle handle : UloDeviceHandles()) {
            const uint32_t status = ulo.GetConnectionStatus(handle);
            if ((status & Gantro::SpectroPresent) && (status & Gantro::TablePresent)) {
                found = handle;
                break;
            }
        }
        bool matches = false;
        if (found != 0) {
            const ULO_Result opened = ulo.OpenDevice(found);
            matches = (opened == ULO_OK || opened == ULO_ERR_DEVICE_ALREADY_OPEN)
                      && UloDeviceOption(found, "ULOT_SerialNumber") == tableSerial
                      && UloDeviceOption(found, "SerialNumber") == tavioSerial;
            // Another table, or another Tavio on it, is left as it was found.
            if (!matches && opened == ULO_OK)
                ulo.CloseDevice(found);
        }
        if (matches)
            table = found;
        waits.Locked([&] { continueEnabled = matches; });
        dialog->Call(&UloDialogUIHelper::SetEnableContinueButton, matches);
        continued = WaitForContinueOrChange();
    }
    AppendResult(continued);
    if (!continued)
        AppendLog(" (" + tr("Aborted", "test aborted") + ")", " (Aborted)");
    return continued;
}

bool GantroWhiteTransfer::PickedTablePresent()
{
    const auto* owner = qobject_cast<GantroSuiteWhiteTransfer*>(OwnerSuite());
    if (!owner)
        return false;
    UloLibrary& ulo = UloLibrary::Instance();
    for (ULO_Handle handle : UloDeviceHandles()) {
        // A Tavio on the table names the table's path too: only a table's
        // own handle counts.
        if ((ulo.GetConnectionStatus(handle) & Gantro::TablePresent)
            && UloDeviceOption(handle, "ULOT_DevicePath") == owner->TablePath())
            return true;
    }
    return false;
}

bool GantroWhiteTransfer::ShowHelpUnlessTableAway(const QString& text)
{
    const bool present = PickedTablePresent();
    const QString wanted =
        present ? text : tr("The Gantro is disconnected. Connect it again to go on, or click 'Abort'.");
    if (wanted != shownHelp) {
        dialog->Call(&UloDialogUIHelper::SetHelpText, wanted);
        shownHelp = wanted;
    }
    return present;
}

bool GantroWhiteTransfer::SaveWhiteBase()
{
    AppendLog(tr("Save new White Base in Gantro"), "Save new White Base in Gantro");
    delete dialog;
    dialog = nullptr;
    UloLibrary& ulo = UloLibrary::Instance();
    if (ulo.MoveToHomePosition(table) != ULO_OK)
        return LibraryFailure();
    ULOT_WhiteBaseBlock block{};
    block.size = sizeof(block);
    block.count = whiteBaseCount;
    std::copy_n(whiteBase.begin(), whiteBaseCount, block.values);
    if (ulo.TablePrivate(table, ULOT_PRIVATE_STORE_WHITE_BASE, &block) != ULO_OK)
        return LibraryFailure();
    AppendResult(true);
    return true;
}

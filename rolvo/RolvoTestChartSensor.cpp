/*
 * Checks the feeder's chart sensor in three steps: a chart already in the feeder is taken out
 * first, then the person inserts the test chart and removes it. Each handling shows the step
 * dialog with its picture and waits, through the base's polling wait, for the sensor to report the
 * wanted state within kSeconds. How that wait ends decides the logged result.
 */
#include "RolvoTestChartSensor.h"

#include "RolvoLibrary.h"

using Ombrix::DeviceDriver::Rolvo::RolvoLibrary;

RolvoTestChartSensor::RolvoTestChartSensor(TestSuite* suite)
    : RolvoSingleTest(tr("Chart sensor test"), "Chart sensor test", suite)
{
}

QString RolvoTestChartSensor::GetTip()
{
    return TipOr(tr("Push the test chart into the feeder slot until it stops, then pull it out "
                    "completely.\nIf the reader still does not notice the chart, please contact "
                    "Ombrix Customer Service."));
}

void RolvoTestChartSensor::BuildSteps()
{
    // Throws before any step is added when the information test did not open the reader.
    RequireOpenDevice();
    AddStep(&RolvoTestChartSensor::EmptyFeeder);
    AddStep(&RolvoTestChartSensor::Insert);
    AddStep(&RolvoTestChartSensor::Remove);
}

bool RolvoTestChartSensor::EmptyFeeder()
{
    // A chart left in the feeder from earlier work is taken out first, so
    // that the sensor has to see the chart come and go.
    const QByteArray device = Device();
    int32_t inserted = 0;
    const ROLVO_Result code = RolvoLibrary::Instance().IsChartInserted(device.constData(), &inserted);
    if (code != ROLVO_OK) {
        AppendLog(tr("Chart sensor"), "Chart sensor");
        return LibraryFailure(code);
    }
    // An empty feeder needs no handling and logs nothing.
    if (!inserted)
        return true;
    return Handle(false, "Rolvo_RemoveChart.png",
                  tr("There is a sheet in the feeder of the Rolvo.\nPlease pull it out completely."));
}

bool RolvoTestChartSensor::Insert()
{
    return Handle(true, "Rolvo_InsertChart.png",
                  tr("Please push the test chart into the feeder slot of the Rolvo, printed side up, "
                     "until it stops."));
}

bool RolvoTestChartSensor::Remove()
{
    return Handle(false, "Rolvo_RemoveChart.png", tr("Now pull the test chart out of the Rolvo completely."));
}

bool RolvoTestChartSensor::Handle(bool inserted, const QString& picture, const QString& text)
{
    if (inserted)
        AppendLog(tr("Chart inserted"), "Chart inserted");
    else
        AppendLog(tr("Chart removed"), "Chart removed");
    ShowStepDialog(picture, text, kSeconds);
    ROLVO_Result code = ROLVO_OK;
    // The dialog's countdown and the wait's limit come from the same constant: 30 seconds, or
    // 30000 clock milliseconds.
    const WaitEnd end = WaitForChart(inserted, kSeconds * 1000, &code);
    switch (end) {
    case WaitEnd::Done: AppendResult(true); return true;
    // Gone means the sensor's answer failed; code holds that answer, so the failure can mark a
    // reader that left.
    case WaitEnd::Gone: return LibraryFailure(code);
    case WaitEnd::Aborted:
        AppendResult(false);
        AppendLog(" (" + tr("Aborted", "test aborted") + ")", " (Aborted)");
        return false;
    // A timeout falls through to the common failure log below.
    case WaitEnd::TimedOut: break;
    }
    AppendResult(false);
    AppendLog(" (" + tr("Timeout") + ")",
              QString(" (Timeout: the chart sensor did not report the chart %1 within %2 s)")
                  .arg(inserted ? "inserted" : "removed")
                  .arg(kSeconds));
    return false;
}

#pragma once

#include "RolvoSdk.h"
#include "RolvoSuite.h"
#include "SingleTest.h"

#include <QByteArray>

class QWidget;
class UloDialogUIHelper;

// Base of every Rolvo test: the library calls on the suite's reader, the
// step dialog and the wait on the reader's state.
class RolvoSingleTest : public SingleTest
{
    Q_OBJECT

public:
    RolvoSingleTest(const QString& name, const QString& developerName, TestSuite* suite);
    ~RolvoSingleTest() override;

    RolvoSuite* OwnerSuite() override;
    void Cleanup() override;

    // How often a wait asks the reader again, in clock milliseconds.
    static constexpr qint64 PollMs = 200;

protected:
    QByteArray Device();
    // Throws "Device not opened in previous test" when the reader is not open.
    void RequireOpenDevice();
    // A device option; empty on failure, with *code the library's answer.
    QString Option(const QString& key, ROLVO_Result* code = nullptr);
    // Logs ": Fail" and the library's last error; remembers a reader that
    // left; returns false.
    bool LibraryFailure(ROLVO_Result code);
    bool HasLeft();
    // The tip of a failure: a reader that left is to be reconnected, else
    // the test's own advice (unless a step set a tip of its own).
    QString TipOr(const QString& advice);

    // Shows the step dialog with a picture and a progress bar of `seconds`,
    // replacing the one shown before.
    void ShowStepDialog(const QString& picture, const QString& text, int seconds);

    // Asks the chart sensor until it reports `inserted` (Done), the time
    // runs out, Stop comes or the library fails (Gone; *code then holds its
    // answer).
    WaitEnd WaitForChart(bool inserted, qint64 timeoutMs, ROLVO_Result* code);

private:
    // Whether an answer means that the run's session with the reader is gone.
    bool SessionGone(ROLVO_Result code);

    UloDialogUIHelper* stepDialog = nullptr;
    bool chartSeen = false; //!< Guarded by the wait point: the sensor's last answer.
};

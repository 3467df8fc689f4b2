/*
 * Collects the outcome of a chain of library calls for one test step and writes it into that test
 * only when the disposer is destroyed. Check folds each code into a flag that stays false after
 * the first failure. On a failure it appends the library's user and developer texts, a tip for two
 * position codes, and instrument diagnostics for the two white-tile codes. MarkDisconnected and
 * MarkAborted fail the step for reasons that are not a library code. Because nothing reaches the
 * test before destruction, a step must let the disposer leave its scope after its last call.
 */
#include "UloResultDisposer.h"

#include "UloLibraryText.h"
#include "UloSingleTest.h"

#include <QCoreApplication>

#include <utility>

namespace Ulo = Ombrix::DeviceDriver::Ulo;

namespace {

// Library codes that get extra handling in Check; any other failure only adds its texts.
constexpr ULO_Result NotCalibrated = 13;
constexpr ULO_Result NotOnWhiteTile = 54;
constexpr ULO_Result PositionNotReached = 2002;
constexpr ULO_Result NotMountedProperly = 2004;

} // namespace

UloResultDisposer::UloResultDisposer(UloSingleTest* test, bool alwaysReport)
    : test(test), alwaysReport(alwaysReport)
{
}

UloResultDisposer::~UloResultDisposer()
{
    // Without a test there is nowhere to write, and Check then skips its diagnostics and tips as
    // well.
    if (!test)
        return;
    // A silent disposer records a result only for a failure, so a successful silent step adds
    // nothing to the test.
    if (alwaysReport || !ok)
        test->AppendResult(ok);
    if (alwaysReport)
        test->AppendLog(userName, developerName);
    // Error texts are wrapped in parentheses only when present; for example, a failed 2002 gives "
    // (Position not reached)" on the user side.
    test->AppendLog(userError.isEmpty() ? QString() : " (" + userError + ")",
                    developerError.isEmpty() ? QString() : " (" + developerError + ")");
    // The abort mark always comes after the error texts, and the developer side adds the kept note
    // in its own parentheses.
    if (aborted)
        test->AppendLog(" (" + QCoreApplication::translate("UloResultDisposer", "Aborted", "test aborted") + ")",
                        " (Aborted)" + (abortNote.isEmpty() ? QString() : " (" + abortNote + ")"));
}

void UloResultDisposer::AppendDeveloperDetail(const QString& text)
{
    // Kept apart from an error before it, whose number would otherwise run
    // into the detail ("- 2002" and "0:0.3").
    developerError += (developerError.isEmpty() ? "" : "; ") + text;
}

void UloResultDisposer::MarkDisconnected()
{
    ok = false;
    // std::exchange returns the previous flag, so a second call fails the step again but adds no
    // second text.
    if (std::exchange(disconnected, true))
        return;
    userError += Ulo::SdkErrorUserText(ULO_ERR_DEVICE_NOT_CONNECTED);
    developerError += Ulo::SdkErrorText(ULO_ERR_DEVICE_NOT_CONNECTED) + " - the instrument left during the run";
}

void UloResultDisposer::MarkAborted(const QString& note)
{
    ok = false;
    aborted = true;
    // The first nonempty note is kept and later notes are dropped.
    if (abortNote.isEmpty())
        abortNote = note;
}

bool UloResultDisposer::Check(ULO_Result code)
{
    const bool passed = code == ULO_OK;
    // Once false, ok stays false: with codes 0 then 2002, the first call leaves it true and the
    // second clears it for good.
    ok = ok && passed;
    if (passed)
        return true;

    // Read before the diagnostics below, whose own reads replace the last error.
    const QString lastText = Ulo::GetGlobalOption("LastErrorText");
    const QString lastNumber = Ulo::GetGlobalOption("LastErrorNumber");
    // Texts of successive failures are appended with no separator between them.
    userError += Ulo::SdkErrorUserText(code);
    developerError += Ulo::SdkErrorText(code) + " - '" + lastText + "' - " + lastNumber;

    if (!test)
        return false;
    // When several codes set a tip, the last one set wins; 2002 followed by 2004 leaves the
    // mounting tip.
    if (code == NotCalibrated || code == NotOnWhiteTile)
        AppendTableDiagnostics();
    if (code == PositionNotReached)
        test->SetTip(QCoreApplication::translate(
            "UloResultDisposer", "Please make sure that no objects are leaning or resting on the Gantro table."));
    if (code == NotMountedProperly)
        test->SetTip(QCoreApplication::translate(
            "UloResultDisposer", "Please make sure that the Tavio is correctly mounted on the Gantro table."));
    return false;
}

// What support needs to tell a dirty or misplaced white tile from a tired
// lamp: the table's intensities and tolerance, its dirt check, and the
// white-tile positions the instrument found in each reflectance mode.
void UloResultDisposer::AppendTableDiagnostics()
{
    developerError += "\n    int: " + test->GetOptionById(30002) + ", sint: " + test->GetOptionById(3003)
                      + ", tol: " + test->GetOptionById(44351);
    if (test->GetOptionById(44352) == "1")
        developerError += "\n    dirt dE: " + test->GetOptionById(44355) + ", lim dirt dE: "
                          + test->GetOptionById(44354) + ", move offset: " + test->GetOptionById(44353);
    for (const char* mode : {"ReflectanceScan", "ReflectanceSpot", "DualReflectanceSpot"}) {
        // A mode the instrument rejects is skipped, and the device is left in the last mode it
        // accepted, which changes the caller's measurement mode.
        if (test->SetOption("MeasurementMode", mode) != ULO_OK)
            continue;
        const QString first = test->GetOptionById(59001);
        // Positions the instrument does not report stay out of the text.
        if (!first.isEmpty())
            developerError += QString("\n    P1: %1  (%2, %3)")
                                  .arg(first, test->GetOptionById(29141), test->GetOptionById(29142));
        const QString second = test->GetOptionById(59002);
        if (!second.isEmpty())
            developerError += QString("\n    P2: %1  (%2, %3)")
                                  .arg(second, test->GetOptionById(29143), test->GetOptionById(29144));
    }
}

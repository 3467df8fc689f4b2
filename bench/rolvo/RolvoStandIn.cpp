/*
 * Answers the library's four C entry points on behalf of the bench's simulated readers. Each call
 * checks its arguments and finds the reader at the device path through Find, which also tells the
 * call ledger which reader was addressed. SimulatedRolvo then does the work, and its outcome
 * passes through Finish, which records and logs a failure as the calling thread's last error. A
 * null device addresses the library itself: its version, its last error and a reset that closes
 * every reader. Strings go back through Copy, which follows the library's size-query convention.
 */
#include "RolvoStandIn.h"

#include "BenchLog.h"
#include "CallLedger.h"
#include "RolvoBench.h"
#include "SimulatedRolvo.h"

#include <cstring>
#include <string>

namespace Kalvex {
namespace Bench {

namespace {

// The calling thread's last failure, as the maker's library keeps it.
thread_local std::string lastErrorText;
// Both are thread_local, so each thread sees only its own failures. A success leaves them
// unchanged, and only a reset on the same thread clears them.
thread_local ROLVO_Result lastErrorNumber = ROLVO_OK;

// Copy uses a two-call convention: with no buffer, or one too small, it stores the size needed
// including the terminating NUL and reports ROLVO_ERR_BAD_BUFFER. For example, "182.5" needs 6
// bytes, so a caller passing 4 gets 6 back and calls again. Copy's own failures bypass Finish and
// never become the last error.
ROLVO_Result Copy(const std::string& text, char* buffer, uint32_t* size)
{
    if (!size)
        return ROLVO_ERR_INVALID_ARGUMENT;
    const uint32_t needed = uint32_t(text.size() + 1);
    if (!buffer || *size < needed) {
        *size = needed;
        return ROLVO_ERR_BAD_BUFFER;
    }
    std::memcpy(buffer, text.c_str(), needed);
    *size = needed;
    return ROLVO_OK;
}

} // namespace

RolvoStandIn& RolvoStandIn::Instance()
{
    static RolvoStandIn standIn;
    return standIn;
}

ROLVO_Result RolvoStandIn::Finish(const char* call, const RolvoOutcome& outcome)
{
    if (!outcome.IsOk()) {
        // Only failures overwrite the last error. The code is returned either way, so any outcome
        // can be wrapped in Finish.
        lastErrorText = outcome.error.toStdString();
        lastErrorNumber = outcome.code;
        qCInfo(lcBench).noquote() << QString("%1: %2 (%3)").arg(call, outcome.error).arg(outcome.code);
    }
    return outcome.code;
}

std::shared_ptr<SimulatedRolvo> RolvoStandIn::Find(const char* device, RolvoOutcome& outcome)
{
    // A null device is matched as the empty path. Every configured reader is searched, plugged in
    // or not, so an unplugged reader is still found and answers with its own not-connected
    // failure.
    const QString path = QString::fromUtf8(device ? device : "");
    for (const auto& reader : RolvoBench::Instance().Instruments()) {
        if (reader->Path() == path) {
            CallLedger::Instance().Addressed(reader->Id());
            return reader;
        }
    }
    outcome = RolvoOutcome::Failure(ROLVO_ERR_DEVICE_NOT_CONNECTED, QString("No reader at '%1'").arg(path));
    return nullptr;
}

ROLVO_Result RolvoStandIn::GetOption(const char* device, const char* key, char* buffer, uint32_t* size)
{
    // Checked before the device, because the library's own options below also need a key and a
    // place to report the size.
    if (!key || !size)
        return Finish("ROLVO_GetOption", RolvoOutcome::Failure(ROLVO_ERR_INVALID_ARGUMENT, "Missing key or size"));
    const std::string name = key;
    if (!device) {
        std::string value;
        // The last error is copied straight from this thread's storage without Finish, so reading
        // it never replaces it, even when the buffer is too small.
        if (name == "LastErrorText")
            return Copy(lastErrorText, buffer, size);
        if (name == "LastErrorNumber")
            return Copy(std::to_string(lastErrorNumber), buffer, size);
        if (name == "VersionMajor")
            value = std::to_string(VersionMajor);
        else if (name == "VersionMinor")
            value = std::to_string(VersionMinor);
        else if (name == "VersionRevision")
            value = std::to_string(VersionRevision);
        else if (name == "VersionBuild")
            // Marked, as every stand-in's version is, so that a report never
            // passes the bench off as the maker's library.
            value = std::to_string(VersionBuild) + " (virtual bench)";
        else
            return Finish("ROLVO_GetOption", RolvoOutcome::Failure(ROLVO_ERR_UNKNOWN_OPTION,
                                                                  QString("Unknown option '%1'").arg(key)));
        return Copy(value, buffer, size);
    }
    RolvoOutcome outcome;
    // For a reader's option, a closed or unplugged session fails inside Option through the
    // reader's own checks, and that failure goes through Finish.
    const auto reader = Find(device, outcome);
    if (!reader)
        return Finish("ROLVO_GetOption", outcome);
    QString value;
    outcome = reader->Option(QString::fromUtf8(key), value);
    if (!outcome.IsOk())
        return Finish("ROLVO_GetOption", outcome);
    return Copy(value.toStdString(), buffer, size);
}

ROLVO_Result RolvoStandIn::SetOption(const char* device, const char* key, const char* value)
{
    if (!key || !value)
        return Finish("ROLVO_SetOption", RolvoOutcome::Failure(ROLVO_ERR_INVALID_ARGUMENT, "Missing key or value"));
    const std::string name = key;
    const std::string text = value;
    if (!device) {
        // Reset All closes every reader's session, present or not. It clears only the resetting
        // thread's last error.
        if (name == "Reset" && text == "All") {
            for (const auto& reader : RolvoBench::Instance().Instruments())
                reader->Close();
            lastErrorText.clear();
            lastErrorNumber = ROLVO_OK;
            return ROLVO_OK;
        }
        return Finish("ROLVO_SetOption", RolvoOutcome::Failure(ROLVO_ERR_UNKNOWN_OPTION,
                                                              QString("Unknown option '%1' = '%2'").arg(key, value)));
    }
    RolvoOutcome outcome;
    const auto reader = Find(device, outcome);
    if (!reader)
        return Finish("ROLVO_SetOption", outcome);
    if (name == "Connection" && text == "Open")
        return Finish("ROLVO_SetOption", reader->Open());
    // Closing a reader that exists always returns ROLVO_OK and does not go through Finish, even
    // when the reader is unplugged.
    if (name == "Connection" && text == "Close") {
        reader->Close();
        return ROLVO_OK;
    }
    return Finish("ROLVO_SetOption", RolvoOutcome::Failure(ROLVO_ERR_UNKNOWN_OPTION,
                                                          QString("Unknown option '%1' = '%2'").arg(key, value)));
}

ROLVO_Result RolvoStandIn::IsChartInserted(const char* device, int32_t* inserted)
{
    if (!inserted)
        return Finish("ROLVO_IsChartInserted", RolvoOutcome::Failure(ROLVO_ERR_INVALID_ARGUMENT, "Missing answer"));
    RolvoOutcome outcome;
    const auto reader = Find(device, outcome);
    if (!reader)
        return Finish("ROLVO_IsChartInserted", outcome);
    bool chart = false;
    // inserted is written only on success, so a failed query leaves the caller's value as it was.
    outcome = reader->ChartSensor(chart);
    if (outcome.IsOk())
        *inserted = chart ? 1 : 0;
    return Finish("ROLVO_IsChartInserted", outcome);
}

ROLVO_Result RolvoStandIn::MoveHome(const char* device)
{
    RolvoOutcome outcome;
    const auto reader = Find(device, outcome);
    if (!reader)
        return Finish("ROLVO_MoveHome", outcome);
    // May block for the carriage's whole travel time on the bench clock before answering.
    return Finish("ROLVO_MoveHome", reader->MoveHome());
}

} // namespace Bench
} // namespace Kalvex

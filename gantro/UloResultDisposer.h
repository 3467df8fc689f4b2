#pragma once

#include "ombrix/UloSdk.h"

#include <QString>

class UloSingleTest;

// Checks the chain of library calls of one scanning-table step: the first
// failure clears the step's flag, every failure adds its texts (and, for a
// calibration off the white tile, the table's own diagnostics), and the
// whole outcome is written into the step's log when the step's scope ends.
class UloResultDisposer
{
public:
    UloResultDisposer(UloSingleTest* test, bool alwaysReport);
    virtual ~UloResultDisposer();

    UloResultDisposer(const UloResultDisposer&) = delete;
    UloResultDisposer& operator=(const UloResultDisposer&) = delete;

    // True when code is success; a failure stays recorded for the step.
    bool Check(ULO_Result code);
    bool Ok() const { return ok; }

    // Fails the step for a reason of its own (a judgement, not a library
    // code); the step's texts say why.
    void MarkFailed() { ok = false; }
    // Further detail for the developer text, logged with the error texts
    // (after "; " when an error came before it).
    void AppendDeveloperDetail(const QString& text);
    // The instrument left the bus during the run: the step fails with the
    // library's disconnect texts without asking the library, whose answer
    // may belong to a new session. Said once however often it is called.
    void MarkDisconnected();
    // Stop cut the step short: it fails and ends with " (Aborted)", and
    // note (if any) tells support what the run did after the Stop.
    void MarkAborted(const QString& note = QString());
    bool Aborted() const { return aborted; }

private:
    void AppendTableDiagnostics();

    UloSingleTest* test;
    bool ok = true;
    bool alwaysReport;
    bool disconnected = false;
    bool aborted = false;
    QString abortNote;
    QString userName;
    QString developerName;
    QString userError;
    QString developerError;
};

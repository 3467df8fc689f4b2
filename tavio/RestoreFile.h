#pragma once

#include "DeviceDataBlock.h"

#include <QByteArray>
#include <QString>

// A restore file: a device-data block as a Tavio report carries it (see
// docs/device-data.md), saved on its own. Text around the block, the
// report's indentation and Windows line ends are allowed, so that a block
// cut from a report is a restore file as it stands. Everything else that is
// not exactly one intact block is refused with the reason.
namespace Ombrix::DeviceDriver::Ulo {

struct RestoreFile
{
    enum class Problem {
        None,
        Empty,          // no text at all
        TooLarge,       // far larger than any Tavio's record
        NoBlock,        // no begin line
        SeveralBlocks,  // more than one begin line: which one is meant?
        Truncated,      // the end line or the record's end is missing
        BadLine,        // a begin or end line, or a Base64 line, of the wrong form or length
        NotARecord,     // Base64 of something that is no device-data record
        Damaged,        // the record's CRC does not match: a changed byte
        UnknownVersion, // a record of a format version this program does not know
        NotATavio,      // a record of another kind of instrument
        Inconsistent,   // the block's lines and its record name different instruments
    };

    // The largest file read at all: a Tavio's record is some 22 KB of text.
    static constexpr qsizetype kMaximumSize = 4 * 1024 * 1024;
    // Every Base64 line but the last has exactly this many characters.
    static constexpr int kLineLength = 72;

    Problem problem = Problem::None;
    // Where and what, in English, for the developer text ("line 7: 71 characters").
    QString detail;
    quint32 number = 0; // the instrument number of the block
    DeviceDataRecord record;

    bool IsValid() const { return problem == Problem::None; }

    static RestoreFile Parse(const QByteArray& bytes);
};

// The person's text for a refusal (translated) and the developer's (English).
QString RestoreProblemUserText(RestoreFile::Problem problem);
QString RestoreProblemText(RestoreFile::Problem problem);

} // namespace Ombrix::DeviceDriver::Ulo

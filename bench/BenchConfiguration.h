#pragma once

#include "VirtualBus.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace Kalvex {
namespace Bench {

// The bench file: which virtual instruments are present at start and what
// they are. Its format is described in docs/bench.md.
namespace BenchConfiguration {

// The environment variable that names the bench file.
constexpr const char* fileVariable = "KALVEX_BENCH_FILE";

// One instrument of each kind, among them a Tavio mounted on a Gantro.
std::vector<VirtualInstrument> DefaultInstruments();
// The device type that a bench file's "type" names (any case); 0 for none.
int DeviceTypeNamed(const QString& type);

// Reads a bench file; every instrument comes out with its id (the one the
// bus would make up where the file has none). On failure the result is
// empty and error names the file, the place in it and the reason. An
// instrument whose id was already made up for one before it is left out,
// with a line naming file, place and id in notes; the rest stands.
std::vector<VirtualInstrument> ReadFile(const QString& fileName, QString* error, QStringList* notes = nullptr);
std::vector<VirtualInstrument> Parse(const QByteArray& json, const QString& fileName, QString* error,
                                     QStringList* notes = nullptr);

// The bench file named by KALVEX_BENCH_FILE, a relative name taken from the
// folder the program was started in; empty when none is named.
QString FileName();

// The instruments to start with: the bench file's, the default bench when
// none is named, an empty bench when the file is bad. error receives what
// went wrong or was left out (also logged, one line each).
std::vector<VirtualInstrument> StartInstruments(QString* error);

} // namespace BenchConfiguration
} // namespace Bench
} // namespace Kalvex

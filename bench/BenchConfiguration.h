#pragma once

#include "VirtualBus.h"

#include <QByteArray>
#include <QString>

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

// Reads a bench file. On failure the result is empty and error names the
// file, the place in it and the reason.
std::vector<VirtualInstrument> ReadFile(const QString& fileName, QString* error);
std::vector<VirtualInstrument> Parse(const QByteArray& json, const QString& fileName, QString* error);

// The instruments to start with: the file named by KALVEX_BENCH_FILE, the
// default bench when none is named, an empty bench when the file is bad.
std::vector<VirtualInstrument> StartInstruments(QString* error);

} // namespace BenchConfiguration
} // namespace Bench
} // namespace Kalvex

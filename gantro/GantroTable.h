#pragma once

#include "ombrix/UloSdk.h"

#include <QtGlobal>

// What the scanning-table tests share about the table: its connection
// status bits and its calibration point.
namespace Gantro {

// Connection status bits of a table's handle.
constexpr uint32_t SpectroPresent = 1;
constexpr uint32_t SpectroOpen = 2;
constexpr uint32_t TablePresent = 4;
constexpr uint32_t TableOpen = 8;
// Table and Tavio both present and open through the table.
constexpr uint32_t AllOpen = SpectroPresent | SpectroOpen | TablePresent | TableOpen;

// The white tile under the calibration position, in table millimetres.
constexpr float CalibrationX = 110.2f;
constexpr float CalibrationY = 120.0f;

} // namespace Gantro

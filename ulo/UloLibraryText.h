#pragma once

#include "ombrix/UloSdk.h"

#include <QString>

// Helpers around the spectrophotometer library that every Tavio and Gantro
// test shares: option access and the texts of result codes and events.
namespace Ombrix::DeviceDriver::Ulo {

// A global option of the library; empty when it cannot be read.
QString GetGlobalOption(const QString& key);
ULO_Result SetGlobalOption(const QString& key, const QString& value);
// "LastErrorText - LastErrorNumber", how failures are quoted in reports.
QString LastErrorDetail();

// The key under which a numeric option is asked for: table options carry
// the "ULOT_" prefix.
QString NumericOptionKey(int number);

QString SdkErrorText(ULO_Result code);
QString SdkErrorUserText(ULO_Result code);
QString DeviceEventText(uint32_t event);
QString DeviceEventUserText(uint32_t event);

} // namespace Ombrix::DeviceDriver::Ulo

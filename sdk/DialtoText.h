#pragma once

#include <QString>

namespace Ombrix::DeviceDriver::Dialto {

// The texts of the library's codes (statuses, button states, dial
// positions): the English developer text and the translated user text,
// empty where the instrument's users need no words of their own.
QString DialtoStatusText(int code);
QString DialtoStatusUserText(int code);

// Dial positions numbered 0..3 (code 2000 + number); "Unknown position"
// for any other number.
QString DialtoPositionText(int position);
QString DialtoPositionUserText(int position);

} // namespace Ombrix::DeviceDriver::Dialto

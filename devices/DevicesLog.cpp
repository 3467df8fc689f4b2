/*
 * Defines lcDevices, the "kalvex.devices" logging category for device code.
 */
#include "DevicesLog.h"

Q_LOGGING_CATEGORY(lcDevices, "kalvex.devices")

/*
 * Defines the lcApp logging category, which shows messages from info level upwards by default, and
 * the string values of the settings keys.
 */
#include "AppLog.h"
#include "AppSettings.h"

Q_LOGGING_CATEGORY(lcApp, "kalvex.app", QtInfoMsg)

namespace Kalvex {
namespace SettingsKey {

const QString Language = QStringLiteral("language");
const QString SavePath = QStringLiteral("savePath");
const QString UpdateServer = QStringLiteral("UpdateServer");
const QString HistoryStore = QStringLiteral("historyStore");

} // namespace SettingsKey
} // namespace Kalvex

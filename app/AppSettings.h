#pragma once

#include <QString>

// The settings keys of the application shell. The settings live under
// organisation "Ombrix", application "Kalvex" (set at start-up).
namespace Kalvex {
namespace SettingsKey {

// Code of the user-interface language ("en", "de", ...).
extern const QString Language;
// Folder in which the last report was saved.
extern const QString SavePath;
// Address of the update service; empty means the built-in default. Set by
// hand or by an installer, never by the program.
extern const QString UpdateServer;
// Where the history of runs is kept: an SQLite file's path or a PostgreSQL
// connection string; empty means the user's own SQLite file. The variable
// KALVEX_HISTORY, when set, wins.
extern const QString HistoryStore;

} // namespace SettingsKey
} // namespace Kalvex

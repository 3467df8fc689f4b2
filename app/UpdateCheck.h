#pragma once

#include "AutovaneInterface.h"

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QString>

class QWidget;

// The update check through the update library Autovane, loaded on first use:
// the maker's libAutovane.so where it is installed, else the one beside the
// program's libraries. Without the library (or one of
// its entry points) there is no check and no error. The library works in
// the background; Run never waits for the service.
class UpdateCheck
{
public:
    // The built-in address of the update service: none. An installer or an
    // administrator names the service in the setting "UpdateServer".
    static const char* const DefaultAddress;
    // The address to use for the setting "UpdateServer": the setting, or
    // the default (no address) when it is empty or 10240 bytes and longer.
    static QByteArray Address(const QString& setting);

    explicit UpdateCheck(const QString& libraryPath = QString());

    // notify: tell the person the outcome in every case (the menu command),
    // not only of a newer version (the silent check at start-up). False when
    // the library is missing.
    bool Run(QWidget* window, bool notify);
    bool IsAvailable();

private:
    bool Load();

    QString libraryPath;
    QLibrary library;
    bool loadTried = false;
    AutovaneInitializeFunction initialize = nullptr;
    AutovaneCheckForUpdatesFunction checkForUpdates = nullptr;
    // Every address handed to the library stays valid for the process.
    QList<QByteArray> addresses;
};

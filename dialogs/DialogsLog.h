#pragma once

#include <QLoggingCategory>

// Messages of the guided dialogs and their cross-thread helpers.
Q_DECLARE_LOGGING_CATEGORY(lcDialogs)

#pragma once

#include <QLoggingCategory>

// Messages of the application shell: start-up, languages, help pages, the
// update check.
Q_DECLARE_LOGGING_CATEGORY(lcApp)

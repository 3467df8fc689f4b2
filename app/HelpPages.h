#pragma once

#include <QString>

namespace Kalvex {

// The local help and support pages in Help/ beside the program.
class HelpPages
{
public:
    // "Help/Help_<language>.html", or the English page when that language
    // has none.
    static QString HelpPath(const QString& language);
    // The support page a translation names, or the English one when that
    // file does not exist.
    static QString SupportPath(const QString& translatedPath);
    // The absolute path of a page, resolved against the current directory.
    static QString AbsolutePath(const QString& path);
    // Hands the page to the desktop's handler for local files; false when
    // the file is missing or nothing could show it.
    static bool Open(const QString& path);
};

} // namespace Kalvex

#include "Version.h"

#include <boost/format.hpp>

namespace Kalvex {

namespace {
constexpr int kMajor = 4;
constexpr int kMinor = 1;
constexpr int kPatch = 2;
constexpr int kBuild = 290;
// Appended after a blank when set; this build has none.
constexpr const char* kBuildTag = "";
} // namespace

QString ApplicationVersion()
{
    static const QString version = [] {
        QString text = QString::fromStdString(
            (boost::format("%1%.%2%.%3%.%4%") % kMajor % kMinor % kPatch % kBuild).str());
        if (*kBuildTag)
            text += QString(" ") + kBuildTag;
        return text;
    }();
    return version;
}

} // namespace Kalvex

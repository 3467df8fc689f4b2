#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <QStringList>

// The pictures of "Images/" (below the current directory), decoded once per
// process. Decoding a full-size picture takes milliseconds; dialogs are built
// inside calls that the worker waits for, so the window must not decode
// there. Preload decodes pictures on a pool thread before they are needed
// (the window's own at start, a family's once its instrument is listed); a
// picture asked for before the preload reached it is decoded at once, as
// without a cache.
namespace PictureCache {

// Starts decoding, in the background, the pictures of the current "Images/"
// folder whose names match one of patterns ("Ulo*", "About.png") and none of
// except; returns at once. A picture decoded or on its way already is not
// decoded again.
void Preload(const QStringList& patterns, const QStringList& except = QStringList());
// Every picture.
void Preload();

// Blocks until every running preload has finished (for tests and benchmarks).
void WaitForPreload();

// "Images/" + name, or a null picture when the file is missing or no
// picture. GUI thread only.
QPixmap Picture(const QString& name);

// The picture scaled to fit size, keeping its aspect ratio, smoothly; kept
// for the next dialog of the same kind. GUI thread only.
QPixmap Scaled(const QString& name, const QSize& size);

// Forgets every picture (a test that changes the pictures on disk).
void Clear();

} // namespace PictureCache

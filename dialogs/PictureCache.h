#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The pictures of "Images/" (below the current directory), decoded once per
// process. Decoding a full-size picture takes milliseconds; dialogs are built
// inside calls that the worker waits for, so the window must not decode
// there. Preload decodes every picture on a pool thread while the person
// reads the main window; a picture asked for before the preload reached it is
// decoded at once, as without a cache.
namespace PictureCache {

// Starts decoding every picture of the current "Images/" folder in the
// background; returns at once. Later calls start nothing new.
void Preload();

// Blocks until a running preload has finished (for tests and benchmarks).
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

#pragma once
// A picture in memory, loaded from the program's compiled-in bitmap resources
// or made empty at a size; drawn transparent by its bottom-left colour.
#include "Canvas.h"

#include <QImage>
#include <QString>

class TBitmap {
public:
    TBitmap() { canvas_.SetTarget(&image_); }
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Loads the resource named `name` (the Qt resource ":/bitmaps/<name>");
    // raises EResNotFound when the program has no such resource.
    void LoadFromResourceName(const QString& name);
    void SetSize(int width, int height);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    TCanvas* Canvas() { return &canvas_; }
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }

    bool Transparent = false;
    // The colour left out when drawn transparent: the bottom-left pixel, read when asked.
    TColor TransparentColor() const;

private:
    QImage image_;
    TCanvas canvas_;
};

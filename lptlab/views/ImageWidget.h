#pragma once
// A widget drawn into an off-screen image of its own size (bounded by what the
// screens can show): state changes ask for Redraw, which renders once; paintEvent
// only copies the image.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cstdint>

namespace lab {

class ImageWidget : public QWidget {
public:
    using QWidget::QWidget;
    // Renders the image anew and asks for a repaint.
    void Redraw();
    const QImage& Image() const { return image_; }
    // The part of the widget its image covers, in device-independent pixels: all of
    // it, unless it is larger than the screens can show.
    QSize ShownSize() const;
    // The most the bench's content is, on any side, where it scrolls.
    static constexpr int MostScrolled = 2048;
    // Times the image was rendered: what a frame that changed nothing must not add to.
    int Renders() const { return renders_; }
    // Figures that change at the frame rate flicker past unread, and laying out
    // their text is a good part of a live frame: while only time moves, a view
    // reads them again at most this often.
    static constexpr uint64_t FigureRefreshNs = 100'000'000;

protected:
    virtual void Render(QImage& image) = 0;
    // Keeps `value` in `held` and redraws, unless it is what is already shown.
    template <typename T>
    void Display(T& held, const T& value)
    {
        if (shown_ && held == value) return;
        held = value;
        shown_ = true;
        Redraw();
    }
    // As Display, but where the image on show can be drawn on in place (it has
    // been rendered, at the size the widget now has, and `inPlace` agrees),
    // `drawChanges(painter, before)` draws only what differs from the value
    // shown before and returns the area it drew, which alone is repainted.
    template <typename T, typename DrawChanges>
    void DisplayChanges(T& held, const T& value, DrawChanges drawChanges, bool inPlace = true)
    {
        if (!inPlace || !shown_ || image_.size() != ShownSize() * devicePixelRatioF()) {
            Display(held, value);
            return;
        }
        if (held == value) return;
        const T before = held;
        held = value;
        QPainter p(&image_);
        const QRegion changed = drawChanges(p, before);
        p.end();
        if (!changed.isEmpty()) Changed(changed);
    }
    bool Shown() const { return shown_; }
    // Whether figures read at `readNs` are due again at `nowNs` (of any steady
    // clock; a time before `readNs` comes from another one, and is due).
    static bool FiguresDue(uint64_t readNs, uint64_t nowNs)
    {
        return nowNs - readNs >= FigureRefreshNs || nowNs < readNs;
    }
    // For a widget that redraws part of its image itself: the image, and the
    // part changed, counted as a render and repainted.
    QImage& Canvas() { return image_; }
    void Changed(const QRegion& part)
    {
        ++renders_;
        update(part);
    }
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QImage image_;
    bool shown_ = false;
    int renders_ = 0;
};

} // namespace lab

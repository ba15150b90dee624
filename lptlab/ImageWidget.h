#pragma once
// A widget drawn into an off-screen image of its own size: state changes ask for
// Redraw, which renders once; paintEvent only copies the image.
#include <QImage>
#include <QWidget>

namespace lab {

class ImageWidget : public QWidget {
public:
    using QWidget::QWidget;
    // Renders the image anew and asks for a repaint.
    void Redraw();
    const QImage& Image() const { return image_; }

protected:
    virtual void Render(QImage& image) = 0;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QImage image_;
};

} // namespace lab

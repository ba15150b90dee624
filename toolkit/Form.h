#pragma once
// A program's window. It owns a surface image that its canvas draws on at any
// time; paintEvent only copies the changed part to the screen. When the window
// must be repainted (shown, uncovered, resized, restored, or asked to) the area is
// erased to the window colour and OnPaint runs, limited to that area.
#include "Canvas.h"
#include "Font.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>

class TForm : public QWidget {
public:
    // The standard frame: a border on every side and a title bar above.
    static constexpr int FrameBorder = 4;
    static constexpr int TitleHeight = 19;

    TForm();
    ~TForm() override;

    // Position and outer size, frame included.
    void SetBounds(int left, int top, int width, int height);
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    void SetBorderIcons(bool minimize, bool maximize);
    void SetMaximized(bool on) { maximized_ = on; }
    // The window font, taken by every control that does not set its own.
    void SetFont(const TFont& font);
    const TFont& Font() const { return font_; }

    TColor Color = clBtnFace;
    TCanvas* Canvas() { return &canvas_; }

    std::function<void()> OnCreate;
    std::function<void()> OnPaint;
    std::function<void()> OnDestroy;

    void Show();
    void Close() { close(); }
    // Marks the whole window for repainting; Repaint does it at once.
    void Invalidate();
    void Repaint();
    // Puts on the screen now whatever was drawn or marked since the last paint: a
    // handler that keeps the thread (an animation, a pause) would hold it back.
    void Update();
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    // What the window shows, for tests and screenshots.
    const QImage& Surface() const { return surface_; }

    // Runs OnCreate; the application object calls it once the form is built.
    void DoCreate();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void markForPaint(const QRegion& area);
    void runFormPaint();
    void resizeSurface(QSize size);

    QImage surface_;
    TCanvas canvas_;
    TFont font_;
    QRegion pendingPaint_;
    bool maximized_ = false;
    bool painting_ = false;
    bool filterInstalled_ = false;
};

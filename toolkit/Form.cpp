#include "Form.h"

#include "Application.h"

#include <QCloseEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

TForm::TForm()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    surface_ = QImage(1, 1, QImage::Format_RGB32);
    surface_.fill(Color.Rgb());
    canvas_.SetTarget(&surface_);
    canvas_.Brush.Color = Color;
    canvas_.OnChange = [this](const QRect& r) {
        if (!painting_) update(r);
    };
    SetFont(font_);
}

TForm::~TForm()
{
    if (OnDestroy && Application) Application->Dispatch(OnDestroy);
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    move(left, top);
    const QSize client(width - 2 * FrameBorder, height - TitleHeight - 2 * FrameBorder);
    resize(client);
    resizeSurface(client); // a hidden window gets its resize event only when shown
}

void TForm::SetBorderIcons(bool minimize, bool maximize)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (maximize) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

void TForm::SetFont(const TFont& font)
{
    font_ = font;
    canvas_.Font = font;
    QWidget::setFont(font.ToQFont());
}

void TForm::DoCreate()
{
    if (OnCreate) OnCreate();
}

void TForm::Show()
{
    if (maximized_) {
        // Without a window manager nothing would honour the maximized state.
        if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
        showMaximized();
    } else {
        show();
    }
}

void TForm::Invalidate()
{
    markForPaint(rect());
}

void TForm::Repaint()
{
    markForPaint(rect());
    runFormPaint();
    repaint();
}

void TForm::Update()
{
    // Qt keeps what was marked since the last paint and paints it on the update
    // request it has posted to the window; deliver that request now.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void TForm::markForPaint(const QRegion& area)
{
    pendingPaint_ += area;
    update(area);
}

void TForm::runFormPaint()
{
    if (pendingPaint_.isEmpty()) return;
    const QRegion area = pendingPaint_;
    pendingPaint_ = QRegion();
    {
        QPainter p(&surface_);
        p.setClipRegion(area);
        p.fillRect(surface_.rect(), Color.Q());
    }
    canvas_.SetClip(area);
    if (OnPaint && Application) Application->Dispatch(OnPaint);
    canvas_.SetClip(QRegion());
    update(area);
}

void TForm::paintEvent(QPaintEvent* e)
{
    painting_ = true;
    runFormPaint();
    painting_ = false;
    QPainter p(this);
    for (const QRect& r : e->region()) p.drawImage(r, surface_, r);
}

void TForm::resizeEvent(QResizeEvent*)
{
    resizeSurface(size());
}

void TForm::resizeSurface(QSize size)
{
    size = size.expandedTo(QSize(1, 1));
    if (size == surface_.size()) return;
    const QRegion old(surface_.rect());
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(Color.Rgb());
    {
        QPainter p(&grown);
        p.drawImage(0, 0, surface_);
    }
    surface_ = grown;
    canvas_.SetTarget(&surface_);
    // Only the uncovered part is erased and repainted; what was drawn stays.
    markForPaint(QRegion(surface_.rect()) - old);
}

void TForm::showEvent(QShowEvent*)
{
    if (!filterInstalled_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
        filterInstalled_ = true;
    }
}

namespace {
// The area an expose event uncovers, read through the event's own member.
struct ExposedArea : QExposeEvent {
    static QRegion Of(const QExposeEvent& e)
    {
        const QRegion QExposeEvent::*area = &ExposedArea::m_region;
        return e.*area;
    }
};
} // namespace

bool TForm::eventFilter(QObject* watched, QEvent* e)
{
    // Qt restores an uncovered window from its own store; this window repaints
    // instead, exactly the uncovered part, so what was drawn elsewhere stays.
    if (e->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        const QRegion area = ExposedArea::Of(*static_cast<QExposeEvent*>(e));
        markForPaint(area.isEmpty() ? QRegion(rect()) : area & rect());
    }
    return QWidget::eventFilter(watched, e);
}

void TForm::closeEvent(QCloseEvent* e)
{
    // Closing the main form ends the program once control is back in the message
    // loop; a handler still running (a loop that pumps messages) goes on until it returns.
    e->ignore();
    if (Application && Application->MainForm() == this) Application->Terminate();
    else hide();
}

/*
 * Runs each test against a real form on a simulated clock. The clock is a fixture member, so its
 * timing hooks are in place before SetUp builds the form and stay until after TearDown destroys
 * it; a wait just moves NowNs forward, and each shown frame is recorded before OnFrame is called.
 * The readers compare two separate images, the global Scene and the form's own surface, so a scene
 * change that never reached the window can be detected.
 */
#include "OrvelaFixture.h"

#include "Application.h"

#include <QCoreApplication>
#include <QMouseEvent>

VirtualClock::VirtualClock()
{
    previous_ = SetAnimationTiming({
        .NowNs = [this] { return NowNs; },
        .WaitUntilNs = [this](uint64_t t) { NowNs = std::max(NowNs, t); },
        .FrameShown =
            [this] {
                FrameTimes.push_back(NowNs);
                if (OnFrame) OnFrame(Frames());
            },
    });
}

VirtualClock::~VirtualClock() { SetAnimationTiming(std::move(previous_)); }

void OrvelaTest::SetUp()
{
    // These are globals that outlive a form, so values left by the previous test must be cleared
    // before DoCreate.
    NozzleForward = MouldClosed = CycleActive = 0;
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    Application->Dispatch([this] { form_->DoCreate(); });
    // A failed load leaves Scene empty; a fatal failure here makes GoogleTest skip the test body,
    // which dereferences Scene.
    ASSERT_TRUE(Scene) << "the pictures did not load";
    // The window opens maximized; the test screen is taken as 1280x1024.
    form_->SetBounds(0, 0, 1280 + 2 * TForm::FrameBorder, 1024 + TForm::TitleHeight + 2 * TForm::FrameBorder);
    form_->Repaint();
}

void OrvelaTest::TearDown()
{
    HandleMessages();
    form_.reset();
}

TBitBtn* OrvelaTest::Button(int n) const
{
    TBitBtn* const buttons[] = {form_->BitBtn1, form_->BitBtn2, form_->BitBtn3, form_->BitBtn4, form_->BitBtn5,
                                form_->BitBtn6, form_->BitBtn7, form_->BitBtn8, form_->BitBtn9};
    return buttons[n - 1];
}

void OrvelaTest::PostClick(int n)
{
    TBitBtn* b = Button(n);
    const QPointF at(b->width() / 2.0, b->height() / 2.0);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(b, new QMouseEvent(type, at, b->mapToGlobal(at), Qt::LeftButton, held,
                                                       Qt::NoModifier));
    }
}

void OrvelaTest::HandleMessages()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TColor OrvelaTest::SceneAt(int x, int y) { return Scene->Canvas()->Pixel(x, y); }

TColor OrvelaTest::WindowAt(int x, int y) const { return TColor::FromRgb(form_->Surface().pixel(x, y)); }

bool OrvelaTest::CaptionShows(StatusCaption c, TColor colour) const
{
    const CaptionPlace& p = StatusCaptions[c];
    int wanted = 0, other = 0;
    for (int y = p.y; y < p.y + 16; ++y)
        for (int x = p.x; x < p.x + 180; ++x) {
            const TColor w = WindowAt(x, y);
            if (w == colour) ++wanted;
            else if (w != form_->Color) ++other;
        }
    // A single pixel of a third colour fails the check, so a maroon caption is not accepted as
    // silver; more than 20 matching pixels rule out an empty area.
    return wanted > 20 && other == 0;
}

int OrvelaTest::PlacedX(const TBitmap& picture, int y, int from, int to)
{
    const QImage& pic = picture.Image();
    const QRgb key = picture.TransparentColor().Rgb();
    int bestX = from - 1;
    long bestScore = -1;
    for (int x0 = from; x0 <= to; ++x0) {
        long score = 0;
        for (int py = 0; py < pic.height(); ++py)
            for (int px = 0; px < pic.width(); ++px) {
                const QRgb c = pic.pixel(px, py);
                if (c != key && SceneAt(x0 + px, y + py).Rgb() == c) ++score;
            }
        // The strict comparison keeps the leftmost x on a tie. Any score beats the initial -1, so
        // from - 1 comes back only for an empty range.
        if (score > bestScore) bestScore = score, bestX = x0;
    }
    return bestX;
}

bool OrvelaTest::WindowShowsScene() const
{
    const QImage& s = Scene->Image();
    return form_->Surface().copy(QRect(SceneOrigin, s.size())) == s;
}

// The mimic's window, its buttons and the captions it writes over the scene, and
// the box of a picture that cannot be found, in the language the test runs in.
#include "Fit.h"
#include "OrvelaFixture.h"
#include "PrivatePort.h"

#include "Application.h"

#include <gtest/gtest.h>

namespace {

using OrvelaFit = OrvelaTest;

// The captions as writeCaption writes them: the window's font at size 12.
std::vector<fit::Drawn> captions(const TForm1& form)
{
    TFont font = form.Font();
    font.SetSize(12);
    std::vector<fit::Drawn> drawn;
    for (const CaptionPlace& p : StatusCaptions) drawn.push_back({p.x, p.y, TForm1::tr(p.text), font.ToQFont(false)});
    return drawn;
}

// Whether the window shows the caption as `text`, lit: the same pixels as a canvas
// of our own writing that text there.
bool showsLit(const TForm1& form, const fit::Drawn& caption)
{
    QImage expected(form.Surface().size(), QImage::Format_RGB32);
    expected.fill(form.Color.Rgb());
    TCanvas canvas;
    canvas.SetTarget(&expected);
    canvas.Font = form.Font();
    canvas.Font.SetSize(12);
    canvas.Font.Color = clMaroon;
    canvas.Brush.Color = form.Color;
    canvas.TextOut(caption.x, caption.y, caption.text);
    const QFontMetrics m(caption.font);
    const QRect box(caption.x, caption.y, m.horizontalAdvance(caption.text), m.height());
    return form.Surface().copy(box) == expected.copy(box);
}

} // namespace

TEST_F(OrvelaFit, WindowButtonsCaptionsAndBoxReadInTheLanguageAndFit)
{
    Form().Show();
    fit::ExpectLaidOutFont(Form());
    fit::ExpectAllFit(fit::ControlTexts(Form()));
    // A caption ends before the next on its line; the last before the scene's right edge.
    const auto drawn = fit::DrawnTexts(captions(Form()), SceneOrigin.x() + A1->Width());
    fit::ExpectAllFit(drawn);
    QStringList texts = fit::TextsOf(Form());
    for (const auto& d : drawn) texts << d.text;
    fit::ExpectInLanguage(Form().windowTitle(), texts);
    // What the window writes is that translated text.
    for (int c = 0; c < CaptionCount; ++c) {
        Form().CaptionLit(StatusCaption(c));
        EXPECT_TRUE(showsLit(Form(), captions(Form())[c])) << drawn[c].text.toStdString();
    }

    BoxRecorder boxes;
    Application->Dispatch([] { TBitmap().LoadFromResourceName(QStringLiteral("A9")); });
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    fit::ExpectBoxInLanguage(boxes.Boxes[0]);
}

TEST(OrvelaFitCommandLine, InTheLanguage) { fit::ExpectCommandLineInLanguage(QStringLiteral(PROGRAM_BINARY)); }

// The bar's fields as a user meets them: each shows the whole of its longest value,
// and Escape or Enter in one gives the keyboard back to the trace.
#include "PrivatePort.h"
#include "Words.h"
#include "sources/JournalFeed.h"
#include "views/AnalyserBar.h"
#include "views/AnalyserView.h"
#include "window/LabWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The part of an edit box its text is drawn in, as QLineEdit::paintEvent has it.
QRect editContents(const QLineEdit& e)
{
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.rect = e.rect();
    opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    constexpr int horizontalMargin = 2; // QLineEditPrivate::horizontalMargin
    const QRect r = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e).marginsRemoved(e.textMargins());
    return r.adjusted(horizontalMargin, 0, -horizontalMargin, 0);
}

// The trigger's pattern and the find field (both take up to 17 lines' characters).
std::vector<QLineEdit*> patternFields(const lab::AnalyserBar& bar)
{
    std::vector<QLineEdit*> fields;
    for (QLineEdit* e : bar.findChildren<QLineEdit*>())
        if (e->maxLength() == lpt::LineCount) fields.push_back(e);
    return fields;
}

class PatternFields : public ::testing::TestWithParam<const char*> {};

TEST_P(PatternFields, ShowAllSeventeenCharactersOfTheirLongestValue)
{
    words::InLanguage language(GetParam());
    lab::AnalyserBar bar;
    bar.resize(1366, bar.sizeHint().height());
    bar.show();
    const std::vector<QLineEdit*> fields = patternFields(bar);
    ASSERT_EQ(fields.size(), 2u);
    for (QLineEdit* field : fields) {
        field->show(); // the pattern's only while the trigger is one
        for (QChar c : {u'0', u'1', u'x', u'X'}) {
            const QString longest(lpt::LineCount, c);
            field->setText(longest);
            EXPECT_EQ(field->text(), longest);
            EXPECT_LE(field->fontMetrics().horizontalAdvance(longest), editContents(*field).width())
                << longest.toStdString() << " in a field " << field->width() << " px wide";
        }
        if (!field->placeholderText().isEmpty())
            EXPECT_LE(field->fontMetrics().horizontalAdvance(field->placeholderText()), editContents(*field).width());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PatternFields, ::testing::Values("en", "ru"));

// A click in the find field or the hold-off's, something typed, then Escape or
// Enter: the next + zooms the trace, it is not typed into the field.
TEST(BarFields, EscapeOrEnterGiveTheKeysBackToTheTrace)
{
    PrivatePort port;
    lab::LabWindow window(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* bar = window.findChild<lab::AnalyserBar*>();
    ASSERT_NE(bar, nullptr);
    QLineEdit* find = nullptr;
    for (QLineEdit* e : patternFields(*bar))
        if (!e->placeholderText().isEmpty()) find = e;
    QAbstractSpinBox* holdOff = nullptr;
    for (QAbstractSpinBox* s : bar->findChildren<QAbstractSpinBox*>())
        if (s->isVisible()) holdOff = s; // the pulse's width is hidden while the trigger is an edge
    ASSERT_TRUE(find && holdOff);
    const lab::Capture& c = window.Analyser()->CaptureState();
    for (QWidget* field : {static_cast<QWidget*>(find), static_cast<QWidget*>(holdOff)})
        for (Qt::Key leave : {Qt::Key_Escape, Qt::Key_Return}) {
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, field->height() / 2));
            QApplication::processEvents();
            ASSERT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()))
                << field->metaObject()->className() << ": the click did not give it the keyboard";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
            QTest::keyClick(QApplication::focusWidget(), leave);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), window.Analyser())
                << field->metaObject()->className() << " kept the keyboard after " << (leave == Qt::Key_Escape ? "Escape" : "Enter");
            const uint64_t span = c.SpanNs();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
            EXPECT_LT(c.SpanNs(), span) << "+ after leaving the " << field->metaObject()->className() << " did not zoom";
            QTest::keyClick(window.Analyser(), Qt::Key_Minus);
        }
}

} // namespace

#pragma once
// The texts the views draw into their images, noted while a DrawnTexts lives
// (a test's: nothing is kept otherwise), with the box each was meant to fit, so
// that a test can read every word a view shows, in every language, and check
// that each fits.
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

namespace lab {

struct DrawnText {
    QString text;
    QRectF box; // empty: drawn at a point, with no box to fit
    QFont font;
};

class DrawnTexts {
public:
    DrawnTexts();
    ~DrawnTexts();
    DrawnTexts(const DrawnTexts&) = delete;
    DrawnTexts& operator=(const DrawnTexts&) = delete;
    const std::vector<DrawnText>& Texts() const { return texts_; }

    // Called by the views for each text they draw.
    static void Note(const QPainter& p, const QRectF& box, const QString& text)
    {
        if (listening_) listening_->texts_.push_back({text, box, p.font()});
    }

private:
    static DrawnTexts* listening_;
    DrawnTexts* before_;
    std::vector<DrawnText> texts_;
};

// QPainter::drawText, noted.
inline void DrawText(QPainter& p, const QRectF& box, int flags, const QString& text)
{
    DrawnTexts::Note(p, box, text);
    p.drawText(box, flags, text);
}
inline void DrawText(QPainter& p, int x, int y, const QString& text)
{
    DrawnTexts::Note(p, QRectF(), text);
    p.drawText(x, y, text);
}

} // namespace lab

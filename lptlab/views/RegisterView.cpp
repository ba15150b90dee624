/*
 * Draws three port registers as rows of name, hex value and eight bit boxes, bit 7 on the left.
 * SetRegisters repaints just the rows whose value changed, whereas SetKnown redraws the whole
 * image, because a different mask can alter any row. Both end in drawRow, which reads the members
 * rather than arguments, so they must hold the new state before drawing starts.
 */
#include "RegisterView.h"

#include "Colours.h"
#include "PortBackend.h"

#include <QPainter>

namespace lab {

namespace {
constexpr int RowTop = 22, RowPitch = 26;

QString registerName(lpt::Register r)
{
    switch (r) {
    case lpt::Register::Data: return RegisterView::tr("data");
    case lpt::Register::Status: return RegisterView::tr("status");
    case lpt::Register::Control: return RegisterView::tr("control");
    }
    return {};
}
} // namespace

RegisterView::RegisterView(QWidget* parent) : ImageWidget(parent)
{
    QFont f = font();
    f.setPixelSize(12);
    const QFontMetrics metrics(f);
    // Measured at the same 12-pixel size that setFont uses for drawing; if the two differ, the
    // column no longer fits the widest translated name.
    for (int r = 0; r < 3; ++r)
        nameWidth_ = std::max(nameWidth_, metrics.horizontalAdvance(registerName(static_cast<lpt::Register>(r))) + 2);
    setMinimumSize(sizeHint());
}

// A running program changes the data register every frame and the others
// seldom: only a changed register's row is drawn again.
void RegisterView::SetRegisters(const lpt::RegisterValues& regs)
{
    DisplayChanges(regs_, regs, [this](QPainter& p, const lpt::RegisterValues& before) {
        QRegion changed;
        for (int r = 0; r < 3; ++r) {
            // DisplayChanges has already stored the new values in regs_; before holds those still
            // on show.
            if (before[r] == regs_[r]) continue;
            // Two pixels short of the pitch: row 1 clears y 48 to 71, and row 2 starts at 74.
            const QRect row(0, RowTop + r * RowPitch, width(), RowPitch - 2);
            p.fillRect(row, colours::Background);
            drawRow(p, r);
            changed += row;
        }
        return changed;
    });
}

void RegisterView::SetKnown(uint32_t lines, bool otherBits)
{
    if (lines == known_ && otherBits == otherBitsKnown_) return;
    known_ = lines;
    otherBitsKnown_ = otherBits;
    Redraw();
}

bool RegisterView::unknownBit(int r, int bit) const
{
    for (int k = 0; k < lpt::LineCount; ++k) {
        // known_ is indexed by a line's place k in LineAt, not by its register bit, hence the
        // search.
        const lpt::LineInfo& info = lpt::Info(lpt::LineAt(k));
        if (static_cast<int>(info.reg) == r && info.bit == bit) return !(known_ >> k & 1);
    }
    // Bits that belong to no line share one flag.
    return !otherBitsKnown_;
}

void RegisterView::Render(QImage& image)
{
    image.fill(colours::Background);
    QPainter p(&image);
    p.setPen(colours::Dim);
    setFont(p);
    for (int bit = 7; bit >= 0; --bit)
        texts_.Draw(p, QRect(bitsLeft() + (7 - bit) * 24, 2, 22, 16), Qt::AlignCenter, QString::number(bit));
    for (int r = 0; r < 3; ++r) drawRow(p, r);
}

void RegisterView::setFont(QPainter& p)
{
    QFont f = p.font();
    f.setPixelSize(12);
    p.setFont(f);
}

void RegisterView::drawRow(QPainter& p, int r)
{
    setFont(p);
    const int y = RowTop + r * RowPitch;
    p.setPen(colours::Text);
    texts_.Draw(p, QRect(4, y, nameWidth_, 22), Qt::AlignVCenter, registerName(static_cast<lpt::Register>(r)));
    bool whole = true;
    // One unknown bit hides the whole hex value, whose digits would otherwise state that bit.
    for (int bit = 7; bit >= 0; --bit) whole = whole && !unknownBit(r, bit);
    texts_.Draw(p, QRect(hexLeft(), y, 46, 22), Qt::AlignVCenter,
                whole ? QString::asprintf("0x%02X", unsigned(regs_[r])) : QStringLiteral("0x??"));
    for (int bit = 7; bit >= 0; --bit) {
        const QRect box(bitsLeft() + (7 - bit) * 24, y + 1, 20, 20);
        if (unknownBit(r, bit)) {
            // The pattern brush paints only its diagonal lines, so the box is cleared first.
            p.fillRect(box, colours::Background);
            p.fillRect(box, QBrush(colours::Dim, Qt::BDiagPattern));
            p.setPen(colours::Dim);
            texts_.Draw(p, box, Qt::AlignCenter, QStringLiteral("?"));
            continue;
        }
        const bool set = (regs_[r] >> bit) & 1;
        p.fillRect(box, set ? colours::BitSet : colours::BitClear);
        p.setPen(set ? Qt::black : colours::Dim);
        texts_.Draw(p, box, Qt::AlignCenter, set ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

} // namespace lab

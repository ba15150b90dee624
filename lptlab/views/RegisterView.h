#pragma once
// The three registers as a program sees them: bits, not wire levels (the port
// inverts Busy, nStrobe, nAutoFd and nSelectIn between the two).
#include "ImageWidget.h"
#include "PortPins.h"
#include "TextCache.h"

class QPainter;

namespace lab {

class RegisterView : public ImageWidget {
    Q_OBJECT
public:
    explicit RegisterView(QWidget* parent = nullptr);
    void SetRegisters(const lpt::RegisterValues& regs);
    // The lines whose level is known (bit k: lpt::LineAt(k)), and whether the
    // bits that carry no line are: a saved capture lacks some lines, and never
    // holds the other bits. Unknown bits are hatched and read "?", and a register
    // with one gives no value, rather than a level nobody recorded.
    void SetKnown(uint32_t lines, bool otherBits);
    QSize sizeHint() const override { return {bitsLeft() + 8 * 24 + 22, 100}; }

protected:
    void Render(QImage& image) override;

private:
    void setFont(QPainter& p);
    // The names' column is as wide as the widest name in the reader's language.
    int hexLeft() const { return nameWidth_ + 6; }
    int bitsLeft() const { return hexLeft() + 50; }
    int nameWidth_ = 66;
    void drawRow(QPainter& p, int r);

    // Whether the register's bit stands for a line whose level is not known.
    bool unknownBit(int r, int bit) const;

    lpt::RegisterValues regs_{};
    uint32_t known_ = (1u << lpt::LineCount) - 1;
    bool otherBitsKnown_ = true;
    TextCache texts_;
};

} // namespace lab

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

    lpt::RegisterValues regs_{};
    TextCache texts_;
};

} // namespace lab

#pragma once
// The three registers as a program sees them: bits, not wire levels (the port
// inverts Busy, nStrobe, nAutoFd and nSelectIn between the two).
#include "ImageWidget.h"
#include "PortPins.h"
#include "TextCache.h"

class QPainter;

namespace lab {

class RegisterView : public ImageWidget {
public:
    explicit RegisterView(QWidget* parent = nullptr);
    void SetRegisters(const lpt::RegisterValues& regs);
    QSize sizeHint() const override { return {330, 100}; }

protected:
    void Render(QImage& image) override;

private:
    void setFont(QPainter& p);
    void drawRow(QPainter& p, int r);

    lpt::RegisterValues regs_{};
    TextCache texts_;
};

} // namespace lab

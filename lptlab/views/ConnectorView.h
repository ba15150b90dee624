#pragma once
// The port's 25-pin D-sub as a user faces it, pins 1 to 13 on top and 14 to 25
// below, each signal pin coloured by the level on its wire and labelled with its
// name and the register bit behind it. A click on an output pin offers a write.
#include "ImageWidget.h"
#include "PortPins.h"

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

class QPainter;

namespace lab {

class ConnectorView : public ImageWidget {
    Q_OBJECT
public:
    explicit ConnectorView(QWidget* parent = nullptr);
    void SetRegisters(const lpt::RegisterValues& regs);
    // The lines whose level is known (bit k: lpt::LineAt(k)); the others are
    // hatched, neither high nor low (a saved file without them).
    void SetKnown(uint32_t lines);
    bool Known(lpt::Line line) const { return known_ >> static_cast<int>(line) & 1; }
    // The centre of a pin in widget coordinates.
    QPoint PinCentre(int pin) const;
    QSize sizeHint() const override { return {670, 190 + 2 * wiringHeight()}; }
    // What carries each signal off the connector, two short lines under its
    // name (e.g. "GPIO4\nhdr 7" on a GPIO chip); empty for none.
    void SetWiring(const std::array<QString, lpt::LineCount>& wiring);

signals:
    // The user clicked an output pin (data or control) to flip it.
    void OutputClicked(lpt::Line line);

protected:
    void Render(QImage& image) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void renderStatic(const QImage& like);
    void drawPin(QPainter& p, int pin, const QBrush& fill) const;
    // Copies the signal pin in its current level from its sprite; returns its box.
    QRect drawPinLevel(QPainter& p, int pin);
    int wiringHeight() const { return wiring_[0].isEmpty() ? 0 : 26; }

    QImage background_;
    QImage sprites_[3]; // the background with every signal pin low, high, and not known
    lpt::RegisterValues regs_{};
    uint32_t known_ = (1u << lpt::LineCount) - 1;
    std::array<QString, lpt::LineCount> wiring_;
};

} // namespace lab

#pragma once
// The stepper as seen from its shaft: four coils around the rotor, lit while
// energised (bit 0 on top, then clockwise), the rotor with a marker at its
// angle, and the figures: speed in steps a second and rpm, position, invalid
// patterns and what the last one was.
#include "ImageWidget.h"
#include "TextCache.h"
#include "capture/Decoders.h"

#include <QString>
#include <array>
#include <cstdint>

namespace lab {

struct MotorState {
    uint8_t coils = 0;
    double steps = 0;          // position in full steps
    double stepsPerSecond = 0;
    int stepsPerRevolution = 200;
    long long invalid = 0;
    std::optional<InvalidChange> lastInvalid; // what the last invalid pattern was
    bool known = true; // false: D0-D3 are not all known (a saved file without them), nothing to show
    bool operator==(const MotorState&) const = default;
};

class MotorView : public ImageWidget {
    Q_OBJECT
public:
    explicit MotorView(QWidget* parent = nullptr);
    // Shows `state` at `nowNs` (any steady clock): the coils and the marker at
    // once, the figures at most every FigureRefreshNs while they keep changing.
    void SetState(const MotorState& state, uint64_t nowNs);
    static constexpr int FigureLines = 5;
    // A line of figures as it is on show.
    QString Figure(int line) const { return drawn_.figures[size_t(line)]; }
    QSize sizeHint() const override { return {230, 300}; }

protected:
    void Render(QImage& image) override;

private:
    QPointF centre() const;
    QRectF coilRect(int k) const;
    // What each part covers, its antialiased edges included.
    QRect coilArea(int k) const;
    QRect dialArea() const;
    QRect figureArea(int line) const;
    template <typename Draw>
    QRect drawPart(QPainter& p, const QRect& area, Draw draw);
    void drawCoil(QPainter& p, int k);
    void drawDial(QPainter& p);
    void drawFigure(QPainter& p, int line);

    // What the image shows: the coils and marker of `state`, and the figures as
    // last read, which may be of an earlier state.
    struct Drawn {
        MotorState state;
        std::array<QString, FigureLines> figures;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn_;
    uint64_t figuresNs_ = 0; // when the figures on show were read
    TextCache texts_;
    QImage face_; // the dial without its marker
};

} // namespace lab

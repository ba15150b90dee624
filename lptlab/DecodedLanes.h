#pragma once
// The decoded rows under the analyser's lanes: the data bus D0-D7 as a byte at
// each change, and the stepper on D0-D3 as the direction and phase of each
// step. The analyser draws them on its own time axis and asks them what lies
// under the mouse for its readout.
#include "LaneModel.h"

#include "TextCache.h"

#include <QCoreApplication>
#include <QString>

class QPainter;

namespace lab {

class DecodedLanes {
    Q_DECLARE_TR_FUNCTIONS(DecodedLanes)

public:
    enum Row { Bus, Stepper, Rows };
    static constexpr int RowHeight = 24;
    static constexpr int Height = Rows * RowHeight;

    explicit DecodedLanes(const LaneModel& model) : model_(model) {}

    struct Axis {
        int top = 0;        // of the first row
        int labelWidth = 0; // the traces start here
        int width = 0;      // the widget's
        uint64_t leftNs = 0;
        double nsPerPixel = 1;
        uint64_t knownFrom = 0, knownTo = 0; // no data outside
    };
    void Draw(QPainter& p, const Axis& axis) const;
    // What the row shows at `t`, said in full.
    QString Describe(Row row, uint64_t t) const;

private:
    void drawRow(QPainter& p, const Axis& axis, Row row) const;

    const LaneModel& model_;
    mutable TextCache texts_; // the rows show the same few dozen texts frame after frame
};

} // namespace lab

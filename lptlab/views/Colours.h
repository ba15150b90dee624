#pragma once
// The bench's colours, one meaning each, shared by every view.
#include <QColor>

namespace lab::colours {

inline const QColor Background{24, 26, 30};
inline const QColor Panel{40, 43, 50};
inline const QColor LaneShade{34, 37, 44}; // every other analyser lane
inline const QColor Text{220, 222, 228};
inline const QColor Dim{130, 134, 145};
inline const QColor High{235, 70, 50};     // a line at the high level
inline const QColor Low{50, 110, 220};     // a line at the low level
inline const QColor Ground{70, 70, 70};
inline const QColor Unknown{120, 120, 120};
inline const QColor NoData{90, 94, 104};   // time outside a capture's record
inline const QColor Trace{80, 230, 120};
inline const QColor BitSet{250, 210, 60};
inline const QColor BitClear{60, 62, 70};
inline const QColor CursorA{255, 200, 0};
inline const QColor CursorB{0, 200, 255};
inline const QColor Trigger{255, 90, 200};

} // namespace lab::colours

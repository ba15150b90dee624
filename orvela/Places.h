#pragma once
// Where the mimic's lamps, regions and operation captions sit, and the colours it
// paints them. Scene coordinates; boxes are (left, top, right, bottom) with right
// and bottom exclusive.
#include "Colors.h"

#include <QPoint>
#include <QRect>

constexpr TColor IdleWhite{255, 240, 248};
constexpr TColor Peach{255, 220, 185};
constexpr TColor LampOff{242, 242, 242};
constexpr TColor Olive{128, 128, 0};
constexpr TColor PaleGreen{210, 255, 210};
constexpr TColor Aqua{0, 255, 255};

// A place is fixed, or relative to the injection unit's top left, or takes its x
// from the unit and keeps a fixed y (the barrel zones and the injection cylinder).
enum Anchor { Fixed, OnUnit, OnUnitX };

struct Box {
    int left, top, right, bottom;
};

enum Lamp { Y102, Y101, Y272, Y271, Y021, Y022, Y311, Y103, Y104, Y351, Y352, Y601, LampCount };

struct LampPlace {
    Box lit;
    Box off;
    Anchor anchor;
};

constexpr LampPlace Lamps[LampCount] = {
    {{14, 99, 30, 116}, {13, 99, 30, 116}, Fixed},     // Y102: mould closing; drawn off a pixel wider
    {{58, 99, 74, 116}, {57, 99, 74, 116}, Fixed},     // Y101: mould opening; drawn off a pixel wider
    {{322, 55, 339, 72}, {322, 55, 339, 72}, Fixed},   // Y272: nozzle moving back
    {{382, 55, 399, 72}, {382, 55, 399, 72}, Fixed},   // Y271: nozzle moving forward
    {{563, 270, 580, 287}, {563, 270, 580, 287}, Fixed}, // Y021: pump valve
    {{534, 270, 551, 287}, {534, 270, 551, 287}, Fixed}, // Y022: pump valve
    {{550, 358, 567, 375}, {550, 358, 567, 375}, Fixed}, // Y311: pump valve
    {{101, 109, 118, 126}, {101, 109, 118, 126}, Fixed}, // Y103: ejector forward strokes (mould open)
    {{134, 109, 151, 126}, {134, 109, 151, 126}, Fixed}, // Y104: ejector return strokes (mould open)
    {{241, 52, 258, 69}, {241, 52, 258, 69}, OnUnit},    // Y351: plasticization
    {{274, 52, 291, 69}, {274, 52, 291, 69}, OnUnit},    // Y352: injection
    {{257, 167, 275, 184}, {257, 167, 275, 184}, OnUnit}, // Y601: plasticization
};

constexpr Lamp PumpLamps[] = {Y021, Y022, Y311};

// Regions are closed areas outlined in black in the artwork, recoloured by a fill
// from their point.
enum Region {
    PO, PC, ClampCylinder, CarriageUpper, CarriageLower, SC, SO, Pump, TC, TO, EjectorCylinder,
    DV, DL, BarrelFront, BarrelRear, InjectionCylinder, RegionCount
};

struct RegionPlace {
    int x, y;
    Anchor anchor;
};

constexpr RegionPlace Regions[RegionCount] = {
    {177, 55, Fixed},          // PO: mould open sensor, red in the artwork
    {233, 55, Fixed},          // PC: mould closed sensor
    {50, 140, Fixed},          // clamp cylinder
    {350, 90, Fixed},          // upper carriage cylinder, seen through the unit
    {350, 190, Fixed},         // lower carriage cylinder, seen through the unit
    {408, 215, Fixed},         // SC: nozzle forward sensor
    {468, 215, Fixed},         // SO: nozzle back sensor, red in the artwork
    {570, 320, Fixed},         // pump
    {118, 173, Fixed},         // TC: ejector back sensor (mould open), red in the artwork
    {148, 173, Fixed},         // TO: ejector forward sensor (mould open)
    {128, 143, Fixed},         // ejector cylinder (mould open)
    {300, 100, OnUnit},        // DV: injection unit sensor, red in the artwork
    {320, 100, OnUnit},        // DL: injection unit sensor, red in the artwork
    {100, 143, OnUnitX},       // barrel front zone
    {200, 143, OnUnitX},       // barrel rear zone
    {270, 143, OnUnitX},       // injection cylinder
};

constexpr QPoint Place(Anchor anchor, int x, int y, int unitX, int unitY)
{
    switch (anchor) {
    case OnUnit: return {unitX + x, unitY + y};
    case OnUnitX: return {unitX + x, y};
    case Fixed: break;
    }
    return {x, y};
}

enum StatusCaption { CloseMould, OpenMould, NozzleToMould, NozzleBack, EjectorRuns, Injecting, CaptionCount };

struct CaptionPlace {
    int x, y;
    const char* text; // UTF-8, marked for translation in the context TForm1
};

constexpr CaptionPlace StatusCaptions[CaptionCount] = {
    {110, 50, QT_TRANSLATE_NOOP("TForm1", "Закрыть прессформу")},     // lit while the mould closes
    {110, 70, QT_TRANSLATE_NOOP("TForm1", "Открыть прессформу")},     // lit while the mould opens
    {400, 50, QT_TRANSLATE_NOOP("TForm1", "Шнек на впрыск")},         // lit while the nozzle moves forward
    {400, 70, QT_TRANSLATE_NOOP("TForm1", "Отвод шнека")},            // lit while the nozzle moves back
    {600, 50, QT_TRANSLATE_NOOP("TForm1", "Выталкиватель в работе")}, // lit while the ejector runs
    {600, 70, QT_TRANSLATE_NOOP("TForm1", "Впрыск / пластификация")}, // lit while injection and plasticization run
};

// Where the scene is shown on the window.
constexpr QPoint SceneOrigin{100, 100};

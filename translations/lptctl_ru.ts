<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>lptctl</name>
    <message>
        <source>usage: lptctl show
       lptctl read data|status|control
       lptctl write data|control VALUE   (0 to 255: decimal, $FF, 0xFF or xFF)
       lptctl watch [--interval MS]      (a line whenever a register changes)
       lptctl gpio                       (the GPIO chips, and the lines the GPIO port takes)
       lptctl --help | --version
The port is the one LPT_PORT names: /dev/parportN, io, io:BASE, sim, sim:NAME,
gpio, gpio:CHIP or gpio:CHIP:MAPFILE;
unset, the first parallel port that can be claimed.
</source>
        <translation>использование: lptctl show
       lptctl read data|status|control
       lptctl write data|control ЗНАЧЕНИЕ   (от 0 до 255: десятичное, $FF, 0xFF или xFF)
       lptctl watch [--interval МС]         (строка при каждом изменении регистра)
       lptctl gpio                          (GPIO-чипы и линии, которые берёт порт GPIO)
       lptctl --help | --version
Порт — тот, что задан в LPT_PORT: /dev/parportN, io, io:BASE, sim, sim:ИМЯ,
gpio, gpio:CHIP или gpio:CHIP:MAPFILE;
если не задан — первый параллельный порт, который удаётся занять.
</translation>
    </message>
    <message>
        <source>&apos;%1&apos; takes no arguments</source>
        <translation>&apos;%1&apos; не принимает аргументов</translation>
    </message>
    <message>
        <source>&apos;write&apos; takes a register and a value</source>
        <translation>&apos;write&apos; принимает регистр и значение</translation>
    </message>
    <message>
        <source>&apos;read&apos; takes a register</source>
        <translation>&apos;read&apos; принимает регистр</translation>
    </message>
    <message>
        <source>unknown register %1</source>
        <translation>неизвестный регистр %1</translation>
    </message>
    <message>
        <source>the status register is input lines: it takes no writes</source>
        <translation>регистр status — это входные линии: запись в него невозможна</translation>
    </message>
    <message>
        <source>value %1 is not 0 to 255</source>
        <translation>значение %1 — не от 0 до 255</translation>
    </message>
    <message>
        <source>interval %1 is not 1 to %2 ms</source>
        <translation>интервал %1 — не от 1 до %2 ms</translation>
    </message>
    <message>
        <source>&apos;watch&apos; takes only --interval MS</source>
        <translation>&apos;watch&apos; принимает только --interval МС</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>неизвестная команда %1</translation>
    </message>
    <message>
        <source>LPT_PORT=%1: %2</source>
        <translation>LPT_PORT=%1: %2</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>не задана команда</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>неизвестный параметр %1</translation>
    </message>
</context>
</TS>

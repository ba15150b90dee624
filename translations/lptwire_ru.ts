<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>lptwire</name>
    <message>
        <source>usage: lptwire [--port NAME] PORT
       lptwire --help | --version
Holds the real port PORT (/dev/parportN, io, io:BASE, gpio, gpio:CHIP or gpio:CHIP:MAPFILE,
as LPT_PORT names it) and makes the shared simulated port NAME (&apos;default&apos; when not given)
its mirror, until ended: every program on that shared port then drives the real one.
</source>
        <translation>использование: lptwire [--port ИМЯ] ПОРТ
       lptwire --help | --version
Занимает реальный ПОРТ (/dev/parportN, io, io:BASE, gpio, gpio:CHIP или gpio:CHIP:MAPFILE,
как его называет LPT_PORT) и до завершения делает общий имитируемый порт ИМЯ (&apos;default&apos;,
если не задано) его зеркалом: каждая программа на этом общем порте управляет реальным.
</translation>
    </message>
    <message>
        <source>no input edges</source>
        <translation>фронтов на входах не было</translation>
    </message>
    <message numerus="yes">
        <source>%n input edges; from the edge to its journal entry p50 %1 us, p99 %2 us</source>
        <translation>
            <numerusform>%n фронт на входах; от фронта до его записи в журнале p50 %1 us, p99 %2 us</numerusform>
            <numerusform>%n фронта на входах; от фронта до его записи в журнале p50 %1 us, p99 %2 us</numerusform>
            <numerusform>%n фронтов на входах; от фронта до его записи в журнале p50 %1 us, p99 %2 us</numerusform>
        </translation>
    </message>
    <message>
        <source>--port needs a shared port&apos;s name</source>
        <translation>--port требует имя общего порта</translation>
    </message>
    <message>
        <source>shared port name %1 is not 1 to 64 Latin letters, digits, - or _ (case-sensitive)</source>
        <translation>имя общего порта %1 — не от 1 до 64 латинских букв, цифр, - или _ (регистр букв различается)</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>неизвестный параметр %1</translation>
    </message>
    <message>
        <source>one real port only (%1 and %2)</source>
        <translation>реальный порт может быть только один (%1 и %2)</translation>
    </message>
    <message>
        <source>no real port given</source>
        <translation>не задан реальный порт</translation>
    </message>
    <message>
        <source>%1 is a simulated port: lptwire wires a real one (/dev/parportN, io, io:BASE or gpio...) to it</source>
        <translation>%1 — имитируемый порт: lptwire транслирует его на реальный (/dev/parportN, io, io:BASE или gpio...)</translation>
    </message>
    <message>
        <source>the simulated port &apos;%1&apos; is wired already, by lptwire (pid %2) to %3; end that one first, or pick another shared port with --port NAME</source>
        <translation>имитируемый порт &apos;%1&apos; уже транслируется: lptwire (pid %2) на %3; сначала завершите тот lptwire или выберите другой общий порт через --port ИМЯ</translation>
    </message>
    <message>
        <source>%1 is held already by lptwire (pid %2), which wires it to the simulated port &apos;%3&apos;</source>
        <translation>%1 уже удерживает lptwire (pid %2), который транслирует на него имитируемый порт &apos;%3&apos;</translation>
    </message>
    <message>
        <source>status lines from the chip&apos;s edge events</source>
        <translation>линии status — по событиям фронтов чипа</translation>
    </message>
    <message>
        <source>status lines read every %1 ms</source>
        <translation>линии status читаются каждые %1 ms</translation>
    </message>
    <message>
        <source>%1 is wired to the simulated port &apos;%2&apos; (%3); the safe state (data %4, control %5) is on it; %6; real-time</source>
        <translation>на %1 транслируется имитируемый порт &apos;%2&apos; (%3); на нём безопасное состояние (data %4, control %5); %6; реальное время</translation>
    </message>
    <message>
        <source>%1 is wired to the simulated port &apos;%2&apos; (%3); the safe state (data %4, control %5) is on it; %6</source>
        <translation>на %1 транслируется имитируемый порт &apos;%2&apos; (%3); на нём безопасное состояние (data %4, control %5); %6</translation>
    </message>
    <message>
        <source>the safe state (data %1, control %2) is on %3</source>
        <translation>на %3 безопасное состояние (data %1, control %2)</translation>
    </message>
    <message>
        <source>the safe state (data %1, control %2) is on %3; its lines read back data %4, control %5</source>
        <translation>на %3 безопасное состояние (data %1, control %2); с его линий прочитано обратно data %4, control %5</translation>
    </message>
    <message>
        <source>the safe state (data %1, control %2) was written to %3; but its lines read back data %4, control %5: check the board&apos;s wiring</source>
        <translation>на %3 записано безопасное состояние (data %1, control %2), но с его линий прочитано обратно data %4, control %5: проверьте монтаж платы</translation>
    </message>
    <message>
        <source>the safe state (data %1, control %2) was written to %3; but its lines could not be read back: check the board&apos;s wiring</source>
        <translation>на %3 записано безопасное состояние (data %1, control %2), но прочитать его линии обратно не удалось: проверьте монтаж платы</translation>
    </message>
    <message>
        <source>%1 writes applied, %2 identical dropped, %3 lost</source>
        <translation>записей выполнено: %1, одинаковых отброшено: %2, потеряно: %3</translation>
    </message>
    <message>
        <source>signal</source>
        <translation>сигнал</translation>
    </message>
    <message>
        <source>%1: %2; the simulated port &apos;%3&apos; is no longer wired (%4)</source>
        <translation>%1: %2; имитируемый порт &apos;%3&apos; больше не транслируется (%4)</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>lptsim</name>
    <message>
        <source>the journal was reset; going on from its new start</source>
        <translation>журнал сброшен; чтение продолжается с его нового начала</translation>
    </message>
    <message numerus="yes">
        <source>%n entries lost: the journal overwrote them before they were read</source>
        <translation>
            <numerusform>%n запись потеряна: журнал затёр её до того, как её прочли</numerusform>
            <numerusform>%n записи потеряны: журнал затёр их до того, как их прочли</numerusform>
            <numerusform>%n записей потеряно: журнал затёр их до того, как их прочли</numerusform>
        </translation>
    </message>
    <message>
        <source>--since %1 is more than the journal&apos;s times can span (at most 18446744073.709551615 s)</source>
        <translation>--since %1 — больше, чем охватывает время журнала (не более 18446744073.709551615 s)</translation>
    </message>
    <message>
        <source>--since %1 is not a number of seconds above 0</source>
        <translation>--since %1 — не число секунд больше 0</translation>
    </message>
    <message>
        <source>--since needs a number of seconds</source>
        <translation>--since требует число секунд</translation>
    </message>
    <message>
        <source>--timescale needs a unit (1ns, 10ns, 100ns, 1us ... 1s)</source>
        <translation>--timescale требует единицу (1ns, 10ns, 100ns, 1us ... 1s)</translation>
    </message>
    <message>
        <source>--timescale %1 is not one of 1ns, 10ns, 100ns, 1us ... 1s</source>
        <translation>--timescale %1 — не одна из единиц 1ns, 10ns, 100ns, 1us ... 1s</translation>
    </message>
    <message>
        <source>&apos;log&apos; does not take %1</source>
        <translation>&apos;log&apos; не принимает %1</translation>
    </message>
    <message>
        <source>--vcd writes what the journal holds; it cannot --follow</source>
        <translation>--vcd выводит то, что уже есть в журнале; с --follow он не работает</translation>
    </message>
    <message>
        <source>--since goes with --vcd</source>
        <translation>--since задаётся вместе с --vcd</translation>
    </message>
    <message>
        <source>--timescale goes with --vcd</source>
        <translation>--timescale задаётся вместе с --vcd</translation>
    </message>
    <message>
        <source>removed the simulated port &apos;%1&apos;: %2 (%3)</source>
        <translation>имитируемый порт &apos;%1&apos; удалён: %2 (%3)</translation>
    </message>
    <message>
        <source>%1 (pid %2)</source>
        <translation>%1 (pid %2)</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>warning: the simulated port &apos;%1&apos; is still in use by %2; each notices within a second and says so, and joins a new port of that name when one is made</source>
        <translation>предупреждение: имитируемый порт &apos;%1&apos; всё ещё используют %2; каждая из них заметит это в течение секунды, сообщит об этом и подключится к новому порту с тем же именем, когда он появится</translation>
    </message>
    <message>
        <source>--timescale: %1</source>
        <translation>--timescale: %1</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>не задана команда</translation>
    </message>
    <message>
        <source>&apos;%1&apos; takes no arguments</source>
        <translation>&apos;%1&apos; не принимает аргументов</translation>
    </message>
    <message>
        <source>LPT_PORT must be sim or sim:NAME for lptsim</source>
        <translation>для lptsim LPT_PORT должен быть sim или sim:ИМЯ</translation>
    </message>
    <message>
        <source>&apos;set&apos; takes a register and a value</source>
        <translation>&apos;set&apos; принимает регистр и значение</translation>
    </message>
    <message>
        <source>unknown register %1</source>
        <translation>неизвестный регистр %1</translation>
    </message>
    <message>
        <source>value %1 is not 0 to 255</source>
        <translation>значение %1 — не от 0 до 255</translation>
    </message>
    <message>
        <source>&apos;remove&apos; takes at most a port name</source>
        <translation>&apos;remove&apos; принимает не больше одного имени порта</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>неизвестный параметр %1</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>неизвестная команда %1</translation>
    </message>
    <message>
        <source>usage: lptsim show
       lptsim set data|status|control VALUE   (0 to 255: decimal, $FF, 0xFF or xFF)
       lptsim log [--follow]
       lptsim log --vcd [--since SECONDS] [--timescale UNIT]   (a Value Change Dump of the journal;
                                                  UNIT 1ns, 10ns ... 1s, chosen from the span when not given)
       lptsim list   (every simulated port of yours: its last write, lptwire, its programs)
       lptsim reset [NAME]
       lptsim remove [NAME]   (deletes the port&apos;s file in /dev/shm; it stays until then or a restart)
       lptsim --help | --version
The port is LPT_PORT (sim or sim:NAME; unset: the simulated port &apos;default&apos;), or NAME where a
command takes one. A NAME is 1 to 64 Latin letters, digits, - or _, and case-sensitive: Anna is
not anna. show prints the registers in its first line, then each program on the port, writing
or watching.
</source>
        <translation>использование: lptsim show
       lptsim set data|status|control ЗНАЧЕНИЕ   (от 0 до 255: десятичное, $FF, 0xFF или xFF)
       lptsim log [--follow]
       lptsim log --vcd [--since СЕКУНДЫ] [--timescale ЕДИНИЦА]   (журнал в формате VCD;
                                                  ЕДИНИЦА 1ns, 10ns ... 1s, если не задана, выбирается по длительности)
       lptsim list   (все ваши имитируемые порты: последняя запись, lptwire, программы)
       lptsim reset [ИМЯ]
       lptsim remove [ИМЯ]   (удаляет файл порта в /dev/shm; иначе он остаётся до перезагрузки)
       lptsim --help | --version
Порт задаётся в LPT_PORT (sim или sim:ИМЯ; если не задан — имитируемый порт &apos;default&apos;), или
ИМЕНЕМ, где команда его принимает. ИМЯ — от 1 до 64 латинских букв, цифр, &apos;-&apos; или &apos;_&apos;, регистр
букв различается: &apos;Anna&apos; и &apos;anna&apos; — разные порты. show выводит регистры первой строкой, затем каждую
программу на порту: пишет она или наблюдает.
</translation>
    </message>
    <message>
        <source>port name %1 is not 1 to 64 Latin letters, digits, - or _</source>
        <translation>имя порта %1 — не от 1 до 64 латинских букв, цифр, - или _</translation>
    </message>
    <message>
        <source>&apos;reset&apos; takes at most a port name</source>
        <translation>&apos;reset&apos; принимает не больше одного имени порта</translation>
    </message>
    <message>
        <source>no simulated port at %1: nothing to reset</source>
        <translation>имитируемого порта %1 нет: сбрасывать нечего</translation>
    </message>
    <message>
        <source>wired by lptwire (pid %1) to %2</source>
        <translation>транслируется lptwire (pid %1) на %2</translation>
    </message>
    <message>
        <source>wired by lptwire (pid %1) to %2, which has stopped answering</source>
        <translation>транслировался lptwire (pid %1) на %2, но lptwire перестал отвечать</translation>
    </message>
    <message>
        <source>not wired</source>
        <translation>не транслируется</translation>
    </message>
    <message>
        <source>no program attached</source>
        <translation>ни одна программа не подключена</translation>
    </message>
    <message>
        <source>%1 (pid %2): writing</source>
        <translation>%1 (pid %2): пишет</translation>
    </message>
    <message>
        <source>%1 (pid %2): watching</source>
        <translation>%1 (pid %2): наблюдает</translation>
    </message>
    <message numerus="yes">
        <source>the port lists %n programs, as many as it can: more may use it, unlisted</source>
        <translation>
            <numerusform>в списке порта %n программа, больше он не вмещает: другие могут работать с ним вне списка</numerusform>
            <numerusform>в списке порта %n программы, больше он не вмещает: другие могут работать с ним вне списка</numerusform>
            <numerusform>в списке порта %n программ, больше он не вмещает: другие могут работать с ним вне списка</numerusform>
        </translation>
    </message>
    <message>
        <source>no write since it was made or reset</source>
        <translation>записей нет с создания или сброса</translation>
    </message>
    <message>
        <source>last write %1 s ago</source>
        <translation>последняя запись %1 с назад</translation>
    </message>
    <message>
        <source>%1: %2; %3</source>
        <translation>%1: %2; %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
</TS>
